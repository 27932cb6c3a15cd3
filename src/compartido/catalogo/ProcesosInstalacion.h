#pragma once
// Which other process of this machine uses the files of an installation: one that holds a
// table file open (or SQLite's journal, WAL or shared memory beside it), or one that runs a
// program file. A file is replaced by a swap only while no other process uses it: a program
// that keeps a table open goes on reading, then writing, the file set aside. The calling
// process itself is never counted. Processes that cannot be inspected (another user's) are
// passed over.

#include <filesystem>
#include <string>
#include <vector>

namespace compartido::catalogo {

// The program name of another process holding one of the files open; empty when none does.
std::string ProgramaConFicherosAbiertos(const std::vector<std::filesystem::path>& ficheros);

// The program name of another process running one of the program files (a file replaced while
// it runs included); empty when none does.
std::string ProgramaEnEjecucion(const std::vector<std::filesystem::path>& programas);

} // namespace compartido::catalogo
