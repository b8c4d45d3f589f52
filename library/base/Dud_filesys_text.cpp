// Text files: the encoding of a file from its first bytes, a copy that puts a
// line feed after every carriage return, and the word reader.

#include "Dud_filesys.h"
#include "OsFiles.h"

#include "RtlExceptions.h"
#include "RtlFileGate.h"
#include "RtlTextFile.h"

#include <cerrno>
#include <unistd.h>
#include <vector>

namespace {

// Opens a file for reading through the file gate; raises EInOutError when it cannot be opened,
// is a folder, or is no regular file (a pipe, a device: nothing waits or reads for ever).
int OpenForReading(const QString& name) {
    TGateFile file = OpenFile(name, TFileUse::Read);
    if (!file)
        file.Raise(name);
    return file.Take();
}

// Reads up to size bytes; raises EInOutError on a read error.
qsizetype ReadSome(int fd, char* buffer, qsizetype size, const QString& name) {
    for (;;) {
        const ssize_t n = ::read(fd, buffer, static_cast<size_t>(size));
        if (n >= 0)
            return n;
        if (errno != EINTR)
            RaiseInOutError(errno, name);
    }
}

void WriteAll(int fd, const char* data, qsizetype size, const QString& name) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            RaiseInOutError(errno, name);
        }
        data += n;
        size -= n;
    }
}

class TFd {
public:
    explicit TFd(int fd) : FFd(fd) {}
    ~TFd() {
        if (FFd >= 0)
            ::close(FFd);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return FFd; }
    int Release() {
        const int fd = FFd;
        FFd = -1;
        return fd;
    }

private:
    int FFd;
};

} // namespace

TTextfileType CheckTextFileType(const QString& FileName) {
    TFd file(OpenForReading(FileName));
    unsigned char b[4] = {0, 0, 0, 0};
    qsizetype got = 0;
    while (got < 4) {
        const qsizetype n =
            ReadSome(file.Get(), reinterpret_cast<char*>(b) + got, 4 - got, FileName);
        if (n == 0)
            break;
        got += n;
    }
    if (b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
        return tftUTF8;
    if (b[0] == 0xFF && b[1] == 0xFE && b[2] == 0 && b[3] == 0)
        return tftUnicode4_le;
    if (b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF)
        return tftUnicode4_be;
    if (b[0] == 0xFF && b[1] == 0xFE)
        return tftUnicode_le;
    if (b[0] == 0xFE && b[1] == 0xFF)
        return tftUnicode_be;
    if (b[0] == 0x7B && b[1] == 0x5C && b[2] == 0x72)
        return tftRTF;
    return tftUnknown;
}

void EnsureCRLFInFile(const QString& Source, const QString& Destination) {
    TFd in(OpenForReading(Source));
    TReplacementFile target(Destination);
    TFd out(target.Open());
    if (out.Get() < 0)
        RaiseInOutError(errno, Destination);

    constexpr qsizetype BlockSize = 64 * 1024;
    std::vector<char> input(BlockSize);
    std::vector<char> output;
    output.reserve(2 * BlockSize + 1);
    bool afterCR = false; // the previous character was a CR that still needs its LF check
    for (;;) {
        const qsizetype got = ReadSome(in.Get(), input.data(), BlockSize, Source);
        if (got == 0)
            break;
        output.clear();
        for (qsizetype i = 0; i < got; ++i) {
            const char c = input[i];
            if (afterCR) {
                // The character after a lone CR is copied without being examined.
                if (c != '\n')
                    output.push_back('\n');
                output.push_back(c);
                afterCR = false;
                continue;
            }
            output.push_back(c);
            afterCR = c == '\r';
        }
        WriteAll(out.Get(), output.data(), static_cast<qsizetype>(output.size()), Destination);
    }
    if (afterCR)
        WriteAll(out.Get(), "\n", 1, Destination);
    if (::close(out.Release()) != 0 && errno != EINTR)
        RaiseInOutError(errno, Destination);
    if (!target.Commit())
        RaiseInOutError(errno, Destination);
}

QString ReadNextWordInTextFile(TTextFile& f) {
    QString word;
    while (!f.Eof()) {
        const QChar c = f.ReadChar();
        if (c.unicode() > 32) {
            word += c;
            break;
        }
    }
    if (word.isEmpty())
        return word;
    while (!f.Eof()) {
        const QChar c = f.ReadChar();
        if (c.unicode() <= 32)
            break;
        if (word.size() == MaxLineBytes)
            RaiseLineTooLong(f.FileName());
        word += c;
    }
    return word;
}
