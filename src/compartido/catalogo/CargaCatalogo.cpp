/*
 * Reads the catalogue's CSV sources, where the first row is a header of column names. FicheroTabla
 * parses a whole file up front, checks that every data row has as many fields as the header, and
 * maps lowercased column names to their positions. Its typed readers turn an empty field into an
 * absent value or a default. LeerCatalogoCsv fills an in-memory Catalogo from the five files in
 * turn. ConstruirTablaDesdeCsv loads one file into a database table, but only when that table has
 * no rows, and converts every row before anything is written.
 */
#include "compartido/catalogo/CargaCatalogo.h"

#include "compartido/catalogo/Csv.h"
#include "plataforma/base/Error.h"
#include "plataforma/base/Texto.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/datos/DefinicionTabla.h"
#include "plataforma/datos/Transaccion.h"

#include <algorithm>
#include <map>
#include <optional>

namespace compartido::catalogo {

namespace {

using plataforma::ErrorFichero;
using plataforma::datos::Valor;

// One CSV file with its header, fields found by column name without regard to case.
class FicheroTabla {
public:
    // The whole file is read and checked here, so later field reads only convert values. A file
    // with no rows at all is refused. Row f of mFilas is file line f+1: with a 5-field header, a
    // 4-field third line raises "X, línea 3 tiene 4 campos y la cabecera 5."
    explicit FicheroTabla(const std::filesystem::path& fichero)
        : mNombre(fichero.filename().string()) {
        mFilas = LeerFicheroCsv(fichero);
        if (mFilas.empty())
            throw ErrorFichero("El fichero " + mNombre + " está vacío; falta la fila de cabecera.",
                               fichero.string());
        // Names that differ only in case share one key, so the later column's position overwrites
        // the earlier one.
        for (size_t i = 0; i < mFilas[0].size(); ++i) mColumnas[Minusculas(mFilas[0][i])] = i;
        for (size_t f = 1; f < mFilas.size(); ++f)
            if (mFilas[f].size() != mFilas[0].size())
                throw ErrorFichero(Donde(f) + " tiene " + std::to_string(mFilas[f].size()) +
                                   " campos y la cabecera " + std::to_string(mFilas[0].size()) +
                                   ".");
    }

    // Only the ASCII letters A–Z are lowered; any other byte, including those of accented UTF-8
    // letters, is kept as it is.
    static std::string Minusculas(std::string s) {
        for (char& c : s)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return s;
    }

    // Excludes the header row, so a header-only file gives 0 and the callers' loops do not run.
    size_t NumFilas() const { return mFilas.size() - 1; }
    const std::vector<std::string>& Cabecera() const { return mFilas[0]; }
    std::string Donde(size_t fila) const { return mNombre + ", línea " + std::to_string(fila + 1); }

    // The lookup happens on each read, so a missing column is reported at the first row that reads
    // it. A file with no data rows never reports it.
    size_t Columna(const std::string& nombre) const {
        auto it = mColumnas.find(Minusculas(nombre));
        if (it == mColumnas.end())
            throw ErrorFichero("Al fichero " + mNombre + " le falta la columna " + nombre + ".");
        return it->second;
    }

    // Row r (1-based data row) of a column.
    const std::string& Campo(size_t r, const std::string& nombre) const {
        return mFilas[r][Columna(nombre)];
    }

    std::string Texto(size_t r, const char* n) const { return Campo(r, n); }
    // Whatever LeerEntero refuses raises an error naming the line and the column.
    std::optional<long long> EnteroOpc(size_t r, const std::string& n) const {
        const std::string& t = Campo(r, n);
        if (t.empty()) return std::nullopt;
        const auto v = plataforma::LeerEntero(t);
        if (!v)
            throw ErrorFichero(Donde(r) + ": \"" + t + "\" no es un número entero (columna " + n +
                               ").");
        return *v;
    }
    std::optional<double> RealOpc(size_t r, const std::string& n) const {
        const std::string& t = Campo(r, n);
        if (t.empty()) return std::nullopt;
        const auto v = plataforma::LeerReal(t);
        if (!v)
            throw ErrorFichero(Donde(r) + ": \"" + t + "\" no es un número (columna " + n + ").");
        return *v;
    }
    // Only the exact texts "1" and "0" are accepted; "true" or " 1" raise an error.
    std::optional<bool> LogicoOpc(size_t r, const std::string& n) const {
        const std::string& t = Campo(r, n);
        if (t.empty()) return std::nullopt;
        if (t == "1") return true;
        if (t == "0") return false;
        throw ErrorFichero(Donde(r) + ": \"" + t + "\" no es 1 ni 0 (columna " + n + ").");
    }
    // An empty field reads as 0 here, as 0.0 in Real and as false in Logico, so an empty field
    // looks the same as one holding those values.
    int Entero(size_t r, const char* n) const {
        return static_cast<int>(EnteroOpc(r, n).value_or(0));
    }
    double Real(size_t r, const char* n) const { return RealOpc(r, n).value_or(0); }
    bool Logico(size_t r, const char* n) const { return LogicoOpc(r, n).value_or(false); }

private:
    std::string mNombre;
    std::vector<FilaCsv> mFilas;
    std::map<std::string, size_t> mColumnas;
};

// For example, carpeta "datos" and tabla "Atenuac" give "datos/Atenuac.csv".
std::filesystem::path Fichero(const std::filesystem::path& carpeta, const std::string& tabla) {
    return carpeta / (tabla + ".csv");
}

} // namespace

// The list is built once, on the first call, and its order is the order in which LeerCatalogoCsv
// reads the files.
const std::vector<std::string>& TablasCatalogo() {
    static const std::vector<std::string> tablas = {"Acabados", "Familias", "Amplificadores",
                                                    "Atenuac", "PuntosConexion"};
    return tablas;
}

// Each file is opened in its own block, and the Catalogo is returned only if all five parse. An
// error in a later file discards the rows already read.
Catalogo LeerCatalogoCsv(const std::filesystem::path& carpeta) {
    Catalogo c;
    {
        FicheroTabla f(Fichero(carpeta, "Acabados"));
        for (size_t r = 1; r <= f.NumFilas(); ++r) {
            Acabado a;
            a.ref = f.Texto(r, "Ref");
            a.activo = f.Logico(r, "Activo");
            a.familia = f.Entero(r, "Familia");
            a.denominacion = f.Texto(r, "Denominacion");
            a.tarifa = f.Real(r, "Tarifa");
            a.canales = f.Entero(r, "Canales");
            a.embalaje = f.Real(r, "Embalaje");
            a.embellecedor = f.Texto(r, "Embellecedor");
            a.clase = f.Texto(r, "Clase");
            a.fi = f.Logico(r, "FI");
            a.matv = f.Logico(r, "MATV");
            a.retorno = f.Logico(r, "Retorno");
            a.exterior = f.Logico(r, "Exterior");
            a.plantaInicial = f.Entero(r, "PlantaInicial");
            a.plantaFinal = f.Entero(r, "PlantaFinal");
            a.cargas = f.Texto(r, "Cargas");
            // The value is kept optional, so an empty field stays distinct from 0.
            a.dtoVenta = f.RealOpc(r, "Dto.Venta");
            c.acabados.push_back(std::move(a));
        }
        // The sort is stable, so rows with the same ref keep their file order: refs B1, A, B2
        // become A, B1, B2.
        std::stable_sort(c.acabados.begin(), c.acabados.end(),
                         [](const Acabado& x, const Acabado& y) { return x.ref < y.ref; });
    }
    {
        FicheroTabla f(Fichero(carpeta, "Familias"));
        for (size_t r = 1; r <= f.NumFilas(); ++r) {
            Familia fa;
            fa.ref = f.Entero(r, "Ref");
            fa.denominacion = f.Texto(r, "Denominacion");
            fa.dtoCompra = f.Entero(r, "DtoCompra");
            // An empty DtoVenta leaves fa.dtoVenta at Familia's own initial value rather than
            // setting 0.
            if (auto v = f.EnteroOpc(r, "DtoVenta")) fa.dtoVenta = static_cast<int>(*v);
            c.familias.push_back(std::move(fa));
        }
        std::stable_sort(c.familias.begin(), c.familias.end(),
                         [](const Familia& x, const Familia& y) { return x.ref < y.ref; });
    }
    {
        // Amplificadores, Atenuac and PuntosConexion are not sorted and keep their file order.
        FicheroTabla f(Fichero(carpeta, "Amplificadores"));
        for (size_t r = 1; r <= f.NumFilas(); ++r) {
            Amplificador a;
            a.ref = f.Texto(r, "Ref");
            a.vout = f.Entero(r, "Vout");
            a.gRet = f.Entero(r, "GRet");
            a.gScatv = f.Entero(r, "GSCATV");
            a.gScatv1 = f.Entero(r, "GSCATV1");
            a.gModGan = f.Entero(r, "GModGan");
            a.gFi1 = f.Entero(r, "GFI1");
            a.gFi11 = f.Entero(r, "GFI11");
            a.gFi2 = f.Entero(r, "GFI2");
            a.gFi21 = f.Entero(r, "GFI21");
            a.aten = f.Entero(r, "Aten");
            a.ecual = f.Entero(r, "Ecual");
            a.preac = f.Entero(r, "Preac");
            a.ecualFi = f.Entero(r, "EcualFI");
            a.anulaPreac = f.Logico(r, "AnulaPreac");
            c.amplificadores.push_back(std::move(a));
        }
    }
    {
        FicheroTabla f(Fichero(carpeta, "Atenuac"));
        for (size_t r = 1; r <= f.NumFilas(); ++r)
            c.atenuaciones.push_back({f.Texto(r, "Ref"), f.Entero(r, "Tipo"), f.Entero(r, "Banda"),
                                      f.Real(r, "Atenuacion")});
    }
    {
        FicheroTabla f(Fichero(carpeta, "PuntosConexion"));
        for (size_t r = 1; r <= f.NumFilas(); ++r)
            c.puntos.push_back({f.Entero(r, "Num"), f.Texto(r, "Clase"), f.Entero(r, "Tipo"),
                                f.Entero(r, "DespX"), f.Entero(r, "DespY")});
    }
    return c;
}

bool ConstruirTablaDesdeCsv(plataforma::datos::Conexion& bd,
                            const plataforma::datos::DefinicionTabla& definicion,
                            const std::filesystem::path& csv) {
    using plataforma::datos::Consulta;
    using plataforma::datos::TipoCampo;

    bd.crearTabla(definicion);
    const auto& info = bd.tabla(definicion.nombre);
    {
        Consulta q(bd, "SELECT COUNT(*) FROM " + info.nombreCalificado());
        // A table holding any row returns here, before the CSV file is even opened.
        if (q.escalar().comoEntero() > 0) return false;
    }
    // The file is read and converted whole before anything is written.
    FicheroTabla f(csv);
    std::vector<int> campos;
    std::string columnas, marcas;
    // Every header column must name a field of the table. Table fields missing from the file are
    // left out of the INSERT. A file with columns Ref, Tipo, Banda gives "?, ?, ?".
    for (const auto& nombre : f.Cabecera()) {
        const int i = info.indiceCampo(nombre);
        if (i < 0)
            throw ErrorFichero("La columna " + nombre + " de " + csv.filename().string() +
                                   " no existe en la tabla " + definicion.nombre + ".",
                               csv.string());
        campos.push_back(i);
        columnas +=
            (columnas.empty() ? "" : ", ") + plataforma::datos::citar(info.campos[i].nombre);
        marcas += marcas.empty() ? "?" : ", ?";
    }
    std::vector<std::vector<Valor>> filas;
    // All rows are converted before the transaction starts, so a bad value raises an error before
    // any insert runs.
    for (size_t r = 1; r <= f.NumFilas(); ++r) {
        std::vector<Valor> fila;
        for (size_t k = 0; k < campos.size(); ++k) {
            const auto& campo = info.campos[campos[k]];
            const std::string& nombre = f.Cabecera()[k];
            // The field's type in the table, not the CSV, chooses the conversion. The three
            // integer kinds share one reader. An empty field becomes a default-constructed Valor.
            switch (campo.tipo) {
            case TipoCampo::Entero16:
            case TipoCampo::Entero32:
            case TipoCampo::Autoincremento:
                if (auto v = f.EnteroOpc(r, nombre))
                    fila.emplace_back(static_cast<long long>(*v));
                else
                    fila.emplace_back();
                break;
            case TipoCampo::Real:
                if (auto v = f.RealOpc(r, nombre))
                    fila.emplace_back(*v);
                else
                    fila.emplace_back();
                break;
            case TipoCampo::Logico:
                if (auto v = f.LogicoOpc(r, nombre))
                    fila.emplace_back(*v);
                else
                    fila.emplace_back();
                break;
            // Any other field type takes the text unchanged.
            default: {
                const std::string& t = f.Campo(r, nombre);
                if (t.empty())
                    fila.emplace_back();
                else
                    fila.emplace_back(t);
            }
            }
        }
        filas.push_back(std::move(fila));
    }
    // The INSERT is prepared once and reset before each row. It only counts once confirmar() is
    // reached after the last row.
    plataforma::datos::Transaccion t(bd);
    Consulta ins(bd, "INSERT INTO " + info.nombreCalificado() + " (" + columnas + ") VALUES (" +
                         marcas + ")");
    for (const auto& fila : filas) {
        ins.reiniciar();
        // Parameters are numbered from 1, in the same order as the header columns.
        for (size_t k = 0; k < fila.size(); ++k) ins.param(static_cast<int>(k + 1), fila[k]);
        ins.ejecutar();
    }
    t.confirmar();
    return true;
}

} // namespace compartido::catalogo
