#pragma once
// Fuzz targets: each tests/fuzz/<name>_fuzz.cpp defines one entry with
// SORVAN_FUZZ_TARGET(<name>). The fuzz build (SORVAN_FUZZ_ENGINE) makes it the
// libFuzzer entry of the executable fuzz_<name>; the test build registers it
// so that the corpus runner feeds it every file of corpus/<name>/.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace sorvan_fuzz {

using TFuzzEntry = int (*)(const std::uint8_t* data, std::size_t size);

// The registered entries by target name (test build only).
std::map<std::string, TFuzzEntry>& Targets();
bool Register(const char* name, TFuzzEntry entry);

// Splits the input into a leading option byte (0 when empty) and the rest.
struct TInput {
    TInput(const std::uint8_t* data, std::size_t size)
        : Options(size > 0 ? data[0] : 0),
          Rest(reinterpret_cast<const char*>(data) + (size > 0 ? 1 : 0),
               static_cast<qsizetype>(size > 0 ? size - 1 : 0)) {}
    std::uint8_t Options;
    QByteArray Rest;
};

// The process's own scratch folder under the temporary folder: made on first
// use, removed with everything in it when the process ends. A process that is
// killed, or ends without its exit handlers as on libFuzzer's time-out, leaves
// its folders until the next process on this code starts: each start removes
// both kinds of folder (this one and ScratchCopy's) that no live process
// holds. Targets keep every file they write in it.
QString ScratchFolder();

// Writes the bytes to this process's scratch file and returns its name (the
// same file for every call).
QString ScratchFile(const QByteArray& bytes);

// The name of this process's file for what a target writes back to read again
// (the same name for every call), in a folder of the process's own like
// ScratchFolder's: in /dev/shm when there is one (SORVAN_FUZZ_MEMORY_DIR names
// another), so that the replacing writer's flush to the disk costs next to
// nothing.
QString ScratchCopy();

// The bytes as text: Latin-1 when the option bit is clear, UTF-8 otherwise.
QString Text(const QByteArray& bytes, bool utf8);

} // namespace sorvan_fuzz

#if defined(SORVAN_FUZZ_ENGINE)
#define SORVAN_FUZZ_TARGET(name)                                                                   \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
#else
#define SORVAN_FUZZ_TARGET(name)                                                                   \
    static int name##_FuzzOne(const std::uint8_t* data, std::size_t size);                         \
    [[maybe_unused]] static const bool name##_registered =                                         \
        sorvan_fuzz::Register(#name, name##_FuzzOne);                                              \
    static int name##_FuzzOne(const std::uint8_t* data, std::size_t size)
#endif
