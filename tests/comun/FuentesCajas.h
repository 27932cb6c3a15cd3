#pragma once
// What the sources of a program do with the leave of their boxes, read from their text: the boxes
// each file watches with CajaValidada (by the variable that holds the box, which by our naming is
// also its objectName), and the lines that connect QLineEdit::editingFinished themselves.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace pruebas {

struct FuentesCajas {
    std::map<std::string, std::set<std::string>> vigiladas; // file name -> boxes
    std::vector<std::string> conEditingFinished;            // "file: line"
};

inline FuentesCajas LeerFuentesCajas(const std::filesystem::path& raiz) {
    static const std::regex vigilar(R"(CajaValidada::Vigilar\(\s*\*\s*([A-Za-z0-9_]+))");
    FuentesCajas r;
    for (const auto& f : std::filesystem::recursive_directory_iterator(raiz)) {
        const auto ext = f.path().extension();
        if (ext != ".cpp" && ext != ".h") continue;
        std::ifstream in(f.path());
        const std::string texto((std::istreambuf_iterator<char>(in)), {});
        const std::string nombre = f.path().filename().string();
        for (auto it = std::sregex_iterator(texto.begin(), texto.end(), vigilar);
             it != std::sregex_iterator(); ++it)
            r.vigiladas[nombre].insert((*it)[1].str());
        std::istringstream lineas(texto);
        std::string linea;
        while (std::getline(lineas, linea))
            if (linea.find("editingFinished") != std::string::npos)
                r.conEditingFinished.push_back(nombre + ": " + linea);
    }
    return r;
}

} // namespace pruebas
