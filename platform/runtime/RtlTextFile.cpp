// 8-bit text files on POSIX file descriptors with one buffer each way: reads
// go through a 64 KiB buffer that grows only for look-ahead, writes are
// collected and handed to the system in large blocks.

#include "RtlTextFile.h"

#include "RtlExceptions.h"
#include "RtlFileGate.h"
#include "RtlNumText.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr qsizetype BufferSize = 64 * 1024;

inline char CodePageByte(QChar c) {
    return c.unicode() <= 0xFF ? static_cast<char>(c.unicode()) : '?';
}

// Takes back a failed append to the file fd, which was start bytes long when the append began
// and to which it wrote written bytes: the file is cut back to start only while it is exactly
// start + written bytes long, so it holds nothing that another writer appended meanwhile;
// otherwise it stays as it is. (Between the look at the length and the cut, another writer's
// write could still come; nothing short of a lock all writers take closes that gap.) errno
// stays as it was.
void TakeBackAppend(int fd, off_t start, off_t written) noexcept {
    const int error = errno;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size == start + written) {
        while (::ftruncate(fd, start) != 0 && errno == EINTR) {
        }
    }
    errno = error;
}
} // namespace

QByteArray EncodeCodePage(QStringView text) {
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    for (const QChar c : text)
        *out++ = CodePageByte(c);
    return bytes;
}

QString DecodeCodePage(const char* bytes, qsizetype count) {
    return QString::fromLatin1(bytes, count);
}

TTextFile::~TTextFile() {
    if (FHandle < 0)
        return;
    if (FAppendStart >= 0) {
        CutBackAppend(FHandle); // an append never closed was given up by its writer
    } else {
        try {
            if (FMode == TTextFileMode::Output)
                FlushBuffer();
        } catch (const EInOutError&) {
            // Nothing can be reported from a destructor; Close() reports it.
        }
    }
    ::close(FHandle);
}

void TTextFile::Assign(const QString& fileName) {
    if (IsOpen())
        Close();
    FFileName = fileName;
}

void TTextFile::Raise(int code) const {
    RaiseInOutError(code, FFileName);
}

void TTextFile::PrepareOpen() {
    if (IsOpen())
        Close();
    if (FFileName.isEmpty())
        Raise(rteFileNotAssigned);
}

void TTextFile::Adopt(TGateFile file, TTextFileMode mode, bool appending) {
    if (!file)
        file.Raise(FFileName);
    const struct stat st = file.Stat();
    Attach(file.Take(), mode);
    if (appending && S_ISREG(st.st_mode))
        FAppendStart = st.st_size;
}

void TTextFile::Attach(int fd, TTextFileMode mode) {
    FHandle = fd;
    FMode = mode;
    FBuffer.resize(BufferSize);
    FPos = 0;
    FLen = 0;
    FAppendStart = -1;
    FAppendWritten = 0;
}

void TTextFile::CutBackAppend(int fd) const noexcept {
    if (FAppendStart >= 0)
        TakeBackAppend(fd, FAppendStart, FAppendWritten);
}

void TTextFile::Reset() {
    PrepareOpen();
    Adopt(OpenFile(FFileName, TFileUse::Read), TTextFileMode::Input, /*appending=*/false);
}

void TTextFile::Rewrite() {
    PrepareOpen();
    Adopt(OpenFile(FFileName, TFileUse::Rewrite), TTextFileMode::Output, /*appending=*/false);
}

void TTextFile::Rewrite(int Handle) {
    if (IsOpen())
        Close();
    Attach(Handle, TTextFileMode::Output);
}

void TTextFile::Append() {
    PrepareOpen();
    Adopt(OpenFile(FFileName, TFileUse::Append), TTextFileMode::Output, /*appending=*/true);
}

std::function<void(const QString& FileName)> TTextFile::OnCreateHook;
std::function<void(const QString& FileName)> TTextFile::OnAppendWriteHook;

bool TTextFile::AppendOrCreate() {
    PrepareOpen();
    TGateFile file = OpenFile(FFileName, TFileUse::Append);
    if (!file && file.Error() == ENOENT) {
        if (OnCreateHook)
            OnCreateHook(FFileName);
        // Created only where the name is free (O_EXCL), following no link; something that
        // appeared under the name since it was found missing is appended to when it is a file,
        // and refused when it is a link.
        file = OpenFile(FFileName, TFileUse::Create, TFollowedName::TLast::Stay);
        if (!file && file.Error() == EEXIST)
            file = OpenFile(FFileName, TFileUse::Append, TFollowedName::TLast::Stay);
    }
    const bool existed = !file || file.Existed();
    Adopt(std::move(file), TTextFileMode::Output, /*appending=*/true);
    return existed;
}

void TTextFile::Close() {
    if (!IsOpen())
        Raise(rteFileNotOpen);
    const int fd = FHandle;
    const bool writing = FMode == TTextFileMode::Output;
    try {
        if (writing)
            FlushBuffer(); // cuts a failed append back itself
    } catch (...) {
        ::close(fd);
        FHandle = -1;
        FMode = TTextFileMode::Closed;
        throw;
    }
    // A close may still report a failed write (a network file system): a second descriptor
    // then cuts the append back, the first being gone.
    const int kept = FAppendStart >= 0 ? ::fcntl(fd, F_DUPFD_CLOEXEC, 0) : -1;
    FHandle = -1;
    FMode = TTextFileMode::Closed;
    FPos = FLen = 0;
    const int error = ::close(fd) != 0 && writing && errno != EINTR ? errno : 0;
    if (kept >= 0) {
        if (error != 0)
            CutBackAppend(kept);
        ::close(kept);
    }
    FAppendStart = -1;
    FAppendWritten = 0;
    if (error != 0)
        RaiseInOutError(error, FFileName);
}

void TTextFile::Flush() {
    RequireOutput();
    FlushBuffer();
}

void TTextFile::RequireInput() {
    if (FMode == TTextFileMode::Input)
        return;
    if (FMode == TTextFileMode::Closed)
        Raise(rteFileNotOpen);
    Raise(rteFileNotOpenForInput);
}

void TTextFile::RequireOutput() {
    if (FMode == TTextFileMode::Output)
        return;
    if (FMode == TTextFileMode::Closed)
        Raise(rteFileNotOpen);
    Raise(rteFileNotOpenForOutput);
}

qsizetype TTextFile::Fill(qsizetype n) {
    if (FLen - FPos >= n)
        return FLen - FPos;
    if (FPos > 0) {
        std::memmove(FBuffer.data(), FBuffer.data() + FPos, FLen - FPos);
        FLen -= FPos;
        FPos = 0;
    }
    if (static_cast<qsizetype>(FBuffer.size()) < n)
        FBuffer.resize(n);
    while (FLen < n) {
        const ssize_t got = ::read(FHandle, FBuffer.data() + FLen, FBuffer.size() - FLen);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            RaiseInOutError(errno, FFileName);
        }
        if (got == 0)
            break;
        FLen += got;
    }
    return FLen;
}

bool TTextFile::Eof() {
    RequireInput();
    return Fill(1) == 0;
}

bool TTextFile::SeekEof() {
    RequireInput();
    while (true) {
        if (FPos == FLen && Fill(1) == 0)
            return true;
        if (static_cast<uchar>(FBuffer[FPos]) > 32)
            return false;
        ++FPos;
    }
}

bool TTextFile::Eoln() {
    RequireInput();
    const qsizetype available = Fill(2);
    if (available == 0)
        return true;
    const char c = FBuffer[FPos];
    return c == '\n' || (c == '\r' && available >= 2 && FBuffer[FPos + 1] == '\n');
}

QChar TTextFile::ReadChar() {
    RequireInput();
    if (Fill(1) == 0)
        return QChar(0x1A);
    return QChar(static_cast<uchar>(FBuffer[FPos++]));
}

QString TTextFile::ReadLn() {
    RequireInput();
    FLine.clear();
    bool ended = false;
    while (!ended && (FPos < FLen || Fill(1) > 0)) {
        const char* start = FBuffer.data() + FPos;
        const auto* nl = static_cast<const char*>(std::memchr(start, '\n', FLen - FPos));
        const qsizetype take = nl ? nl - start : FLen - FPos;
        // Room for a CR before the line feed, which is not part of the line.
        if (static_cast<qsizetype>(FLine.size()) + take > MaxLineBytes + 1)
            Raise(rteLineTooLong);
        FLine.append(start, take);
        FPos += take;
        if (nl) {
            ++FPos;
            ended = true;
        }
    }
    if (ended && !FLine.empty() && FLine.back() == '\r')
        FLine.pop_back();
    if (static_cast<qsizetype>(FLine.size()) > MaxLineBytes)
        Raise(rteLineTooLong);
    return DecodeCodePage(FLine.data(), static_cast<qsizetype>(FLine.size()));
}

QByteArray TTextFile::ReadToken() {
    while (true) {
        if (FPos == FLen && Fill(1) == 0)
            return {};
        if (static_cast<uchar>(FBuffer[FPos]) > 32)
            break;
        ++FPos;
    }
    QByteArray token;
    while ((FPos < FLen || Fill(1) > 0) && static_cast<uchar>(FBuffer[FPos]) > 32) {
        if (token.size() == MaxLineBytes)
            Raise(rteLineTooLong);
        token += FBuffer[FPos++];
    }
    return token;
}

double TTextFile::ReadReal() {
    RequireInput();
    const QByteArray token = ReadToken();
    if (token.isEmpty())
        return 0;
    double value = 0;
    if (!TryStrToFloat(QString::fromLatin1(token), value))
        Raise(rteInvalidNumericFormat);
    return value;
}

std::int32_t TTextFile::ReadInteger() {
    RequireInput();
    const QByteArray token = ReadToken();
    if (token.isEmpty())
        return 0;
    std::int32_t value = 0;
    if (!TryStrToInt(QString::fromLatin1(token), value))
        Raise(rteInvalidNumericFormat);
    return value;
}

void TTextFile::Write(QStringView text) {
    RequireOutput();
    qsizetype done = 0;
    while (done < text.size()) {
        if (FLen == static_cast<qsizetype>(FBuffer.size()))
            FlushBuffer();
        const qsizetype room = static_cast<qsizetype>(FBuffer.size()) - FLen;
        const qsizetype n = std::min(room, text.size() - done);
        char* out = FBuffer.data() + FLen;
        for (qsizetype i = 0; i < n; ++i)
            out[i] = CodePageByte(text[done + i]);
        FLen += n;
        done += n;
    }
}

void TTextFile::WriteLn(QStringView text) {
    Write(text);
    Write(u"\r\n");
}

void TTextFile::FlushBuffer() {
    qsizetype done = 0;
    while (done < FLen) {
        const ssize_t put = ::write(FHandle, FBuffer.data() + done, FLen - done);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            FLen = 0;
            CutBackAppend(FHandle);
            RaiseInOutError(error, FFileName);
        }
        done += put;
        if (FAppendStart >= 0) {
            FAppendWritten += put;
            if (OnAppendWriteHook)
                OnAppendWriteHook(FFileName);
        }
    }
    FLen = 0;
}

std::optional<QStringList> ReadTextFileLines(const QString& fileName, int count) {
    TTextFile file(fileName);
    try {
        file.Reset();
    } catch (const EInOutError&) {
        return std::nullopt;
    }
    QStringList lines;
    while (count < 0 ? !file.Eof() : lines.size() < count)
        lines << file.ReadLn();
    file.Close();
    return lines;
}
