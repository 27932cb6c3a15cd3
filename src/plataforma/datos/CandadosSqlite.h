#pragma once
// SQLite's locks on Linux are POSIX record locks, which belong to the whole process and are all
// dropped when the process closes *any* descriptor of the file, however it was opened (a file
// dialog that looks inside a file, a copy, a checksum). Another program then believes the
// database unused: it deletes the write-ahead log under us or checkpoints over our snapshot,
// and committed rows are lost.
//
// instalarCandados() makes SQLite take the same locks as open-file-description locks on one
// private descriptor per file, kept open while SQLite has the file open: they conflict with
// other processes' locks exactly as before (POSIX or OFD, so outside tools still see them), are
// shared by the connections of this process exactly as before, and only SQLite closing its
// own descriptors ends them. Installed once, before the first database is opened: Conexion
// and every other opener of ours call it first. Without OFD locks (not Linux) SQLite's own
// locking stays as it is. The state lives to the end of the process, so a connection may
// still close after main has returned.

#include <cstddef>

namespace plataforma::datos {

void instalarCandados();

// For tests: how many files hold a private lock descriptor now.
std::size_t descriptoresDeCandados();

} // namespace plataforma::datos
