// No window of any of the programs shows its controls as public members: callers go through the
// window's named methods and tests reach a control by its object name. Read from the sources: every
// class derived, directly or through others, from QWidget, and any member of a public section that
// holds a widget (a pointer, an array or a container of pointers, a QPointer or a unique_ptr).
#include <QLibraryInfo>
#include <QString>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Folders under src/ that hold windows: if none is found in one, the headers were misread.
const char* const kCarpetas[] = {"vorn/editor", "plataforma", "presupuestos/formas"};

std::string Leer(const fs::path& ruta) {
    std::ifstream in(ruta);
    std::stringstream texto;
    texto << in.rdbuf();
    return texto.str();
}

// The text without comments and with every string and character literal emptied, so that no
// brace, semicolon or colon inside them is taken for code; Qt's macros that take no semicolon
// are removed too.
std::string Codigo(const std::string& t) {
    std::string r;
    r.reserve(t.size());
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        const char sig = i + 1 < t.size() ? t[i + 1] : '\0';
        if (c == '/' && sig == '/') {
            while (i < t.size() && t[i] != '\n') ++i;
            r += '\n';
        } else if (c == '/' && sig == '*') {
            i = t.find("*/", i + 2);
            if (i == std::string::npos) break;
            ++i;
            r += ' ';
        } else if (c == '"' ||
                   (c == '\'' &&
                    (r.empty() || !std::isalnum(static_cast<unsigned char>(r.back()))))) {
            for (++i; i < t.size() && t[i] != c; ++i)
                if (t[i] == '\\') ++i;
            r += c;
            r += c;
        } else {
            r += c;
        }
    }
    static const std::regex macros(
        R"(\bQ_(OBJECT|GADGET|PROPERTY|DISABLE_COPY\w*|ENUM|FLAG|INTERFACES|CLASSINFO)\b(\s*\([^)]*\))?)");
    return std::regex_replace(r, macros, " ");
}

// The end of the brace block that opens at `abre`.
std::size_t Cierre(const std::string& t, std::size_t abre) {
    int nivel = 0;
    for (std::size_t i = abre; i < t.size(); ++i) {
        if (t[i] == '{') ++nivel;
        if (t[i] == '}' && --nivel == 0) return i;
    }
    return t.size();
}

std::string Recortado(const std::string& s) {
    const auto a = s.find_first_not_of(" \t\n\r");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t\n\r") - a + 1);
}

struct Miembro {
    std::string nombre;
    std::vector<std::string> tipos; // what it points to or holds
};

struct Clase {
    std::string nombre;
    std::vector<std::string> bases; // without their namespaces
    std::vector<Miembro> publicos;  // the data members of its public sections
};

// A data member declaration: the types it points to or holds, and its name.
bool Declaracion(const std::string& s, Miembro& m) {
    static const std::regex apartar(
        R"(^(using|typedef|friend|template|static_assert|enum|struct|class|union)\b)");
    if (s.empty() || s.find('(') != std::string::npos || std::regex_search(s, apartar))
        return false;
    std::string d = s.substr(0, s.find_first_of("={"));
    d = Recortado(d.substr(0, d.find('[')));
    static const std::regex nombre(R"((\w+)$)");
    std::smatch n;
    if (!std::regex_search(d, n, nombre)) return false;
    m.nombre = n[1];
    static const std::regex puntero(R"((\w+)\s*\*)"),
        envuelto(R"((?:QPointer|unique_ptr)\s*<\s*(?:[\w:]*::)?(\w+)\s*>)");
    for (const std::regex* r : {&puntero, &envuelto})
        for (std::sregex_iterator i(d.begin(), d.end(), *r), fin; i != fin; ++i)
            m.tipos.push_back((*i)[1]);
    return true;
}

// The classes a header defines, with their bases and public data members.
std::vector<Clase> Clases(const std::string& fuente) {
    const std::string t = Codigo(fuente);
    static const std::regex cabecera(
        R"(\b(class|struct)\s+(\w+)\s*(?:final\s*)?(?::([^{;()]*))?\{)");
    static const std::regex base(
        R"((?:public|protected|private)?\s*(?:[\w]+::)*(\w+)\s*(?:<[^>]*>)?)");
    static const std::regex acceso(
        R"(^(public|protected|private|Q_SIGNALS|signals)(\s+(Q_SLOTS|slots))?$)");
    std::vector<Clase> clases;
    for (std::sregex_iterator m(t.begin(), t.end(), cabecera), fin; m != fin; ++m) {
        Clase c;
        c.nombre = (*m)[2];
        const std::string bases = (*m)[3];
        std::stringstream lista(bases);
        for (std::string b; std::getline(lista, b, ',');) {
            std::smatch sb;
            const std::string limpia = Recortado(b);
            if (std::regex_match(limpia, sb, base)) c.bases.push_back(sb[1]);
        }
        bool publico = (*m)[1] == "struct";
        const std::size_t abre = m->position(0) + m->length(0) - 1, cierra = Cierre(t, abre);
        std::string frase;
        for (std::size_t i = abre + 1; i < cierra; ++i) {
            const char ch = t[i];
            if (ch == '{') {
                const std::size_t hasta = Cierre(t, i);
                const auto abiertos = std::count(frase.begin(), frase.end(), '(') -
                                      std::count(frase.begin(), frase.end(), ')');
                if (abiertos == 0 && frase.find('(') != std::string::npos) {
                    frase.clear(); // a function's body ends it
                } else {
                    frase += "{}"; // an initializer, a parameter's default or a nested body
                }
                i = hasta;
            } else if (ch == ';') {
                Miembro mb;
                if (publico && Declaracion(Recortado(frase), mb)) c.publicos.push_back(mb);
                frase.clear();
            } else if (ch == ':' && t[i + 1] != ':' && t[i - 1] != ':' &&
                       std::regex_match(Recortado(frase), acceso)) {
                publico = Recortado(frase).rfind("public", 0) == 0;
                frase.clear();
            } else {
                frase += ch;
            }
        }
        clases.push_back(std::move(c));
    }
    return clases;
}

// Every widget class: QWidget and what derives from it, in Qt's headers and in ours.
std::set<std::string> ClasesDeWidget(const std::vector<Clase>& nuestras) {
    std::multimap<std::string, std::string> hijas; // base -> derived
    const fs::path qt = QLibraryInfo::path(QLibraryInfo::HeadersPath).toStdString();
    static const std::regex clase(
        R"(^class\s+(?:Q_\w+_EXPORT\s+)?(\w+)\s*(?:final\s*)?:\s*public\s+(\w+))");
    for (const auto& modulo : fs::directory_iterator(qt)) {
        if (!modulo.is_directory()) continue;
        for (const auto& f : fs::directory_iterator(modulo.path())) {
            if (f.path().extension() != ".h") continue;
            std::ifstream in(f.path());
            for (std::string linea; std::getline(in, linea);) {
                std::smatch m;
                if (linea.rfind("class ", 0) == 0 && std::regex_search(linea, m, clase))
                    hijas.emplace(m[2], m[1]);
            }
        }
    }
    for (const Clase& c : nuestras)
        for (const std::string& b : c.bases) hijas.emplace(b, c.nombre);
    std::set<std::string> widgets;
    std::vector<std::string> pendientes{"QWidget"};
    while (!pendientes.empty()) {
        const std::string b = pendientes.back();
        pendientes.pop_back();
        if (!widgets.insert(b).second) continue;
        for (auto [i, fin] = hijas.equal_range(b); i != fin; ++i) pendientes.push_back(i->second);
    }
    return widgets;
}

struct Cabecera {
    std::string ruta; // under src/
    std::vector<Clase> clases;
};

// The controls a window shows, one "Window::member" each.
std::vector<std::string> ControlesPublicos(const Clase& c, const std::set<std::string>& widgets) {
    std::vector<std::string> r;
    for (const Miembro& m : c.publicos)
        for (const std::string& tipo : m.tipos)
            if (widgets.count(tipo)) {
                r.push_back(c.nombre + "::" + m.nombre + " (" + tipo + ")");
                break;
            }
    return r;
}

// The scanner itself finds what it must and nothing else.
TEST(ControlesPrivados, ElLectorDeCabecerasDistingueLoPublico) {
    const struct {
        const char* que;
        const char* codigo;
        std::vector<std::string> publicos;
    } casos[] = {
        {"pointer, array and containers in a public section",
         "class A : public QDialog {\n Q_OBJECT\npublic:\n explicit A(QWidget* p = nullptr);\n"
         " QLabel* lb; QLineEdit* ed[3];\n std::array<QCheckBox*, 2> ch;\n QList<QLabel*> ls;\n"
         " QPointer<QWidget> w;\n std::unique_ptr<QSpinBox> sp;\nprivate:\n QLabel* oculto;\n};",
         {"lb", "ed", "ch", "ls", "w", "sp"}},
        {"a class opens private, a struct public",
         "class B : public QWidget { QLabel* a; };\nstruct C : QWidget { QLabel* b = nullptr; };",
         {"b"}},
        {"functions, inline bodies, slots and literals are no members",
         "class D : public QWidget {\npublic:\n QLabel* Etiqueta() const { return x; }\n"
         " static QLabel* Crear(QWidget* p);\n int n{3};\n const char* t = \"{;:\";\n"
         "public Q_SLOTS:\n void Hacer();\nprotected:\n QLabel* x;\n};",
         {"n", "t"}},
        {"a parameter's braced default opens no body",
         "class F : public QDialog {\npublic:\n F(const QString& s = {},\n   QWidget* padre = "
         "nullptr);\n QLabel* f;\n};",
         {"f"}},
        {"a comment hides nothing",
         "class E : public QWidget {\npublic: // controls\n /* private: */ QLabel* e;\n};",
         {"e"}},
    };
    for (const auto& c : casos) {
        std::vector<std::string> publicos;
        for (const Clase& k : Clases(c.codigo))
            for (const Miembro& m : k.publicos) publicos.push_back(m.nombre);
        EXPECT_EQ(publicos, c.publicos) << c.que;
    }
}

TEST(ControlesPrivados, NingunaVentanaMuestraSusControles) {
    const fs::path src = fs::path(VORN_DATA).parent_path() / "src";
    std::vector<Cabecera> cabeceras;
    std::vector<Clase> todas;
    for (const auto& f : fs::recursive_directory_iterator(src)) {
        if (f.path().extension() != ".h") continue;
        Cabecera c{fs::relative(f.path(), src).generic_string(), Clases(Leer(f.path()))};
        todas.insert(todas.end(), c.clases.begin(), c.clases.end());
        cabeceras.push_back(std::move(c));
    }
    const std::set<std::string> widgets = ClasesDeWidget(todas);
    ASSERT_TRUE(widgets.count("QDialog") && widgets.count("QMainWindow") &&
                widgets.count("QTableWidget"))
        << "Qt's headers were not read";

    std::map<std::string, int> ventanasPorCarpeta;
    for (const Cabecera& cab : cabeceras) {
        const char* carpeta = nullptr;
        for (const char* k : kCarpetas)
            if (cab.ruta.rfind(std::string(k) + "/", 0) == 0) carpeta = k;
        // Every header of the tree is checked; the folders named must hold windows, or the
        // reading went wrong.
        for (const Clase& c : cab.clases) {
            if (!widgets.count(c.nombre)) continue;
            if (carpeta != nullptr) ++ventanasPorCarpeta[carpeta];
            for (const std::string& s : ControlesPublicos(c, widgets))
                ADD_FAILURE() << cab.ruta << ": public " << s;
        }
    }
    for (const char* k : kCarpetas) EXPECT_GT(ventanasPorCarpeta[k], 0) << k;
}

} // namespace
