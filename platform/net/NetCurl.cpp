#include "NetCurl.h"

#include "NetErrors.h"
#include "RtlExceptions.h"

#include <QFile>

#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <unistd.h>

namespace netcurl {

namespace {

void EnsureGlobalInit() {
    static const CURLcode init = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (init != CURLE_OK)
        throw ENetError(QStringLiteral("The network library could not be initialised: ") +
                        QString::fromUtf8(curl_easy_strerror(init)));
}

// "64 MiB", or the bytes of a limit that is no whole number of MiB.
QString SizeText(qint64 bytes) {
    constexpr qint64 MiB = qint64(1) << 20;
    return bytes % MiB == 0 ? QStringLiteral("%1 MiB").arg(bytes / MiB)
                            : QStringLiteral("%1 bytes").arg(bytes);
}

// Adds n bytes to `count` (Received or Kept), held at just past the limit; false once it is past.
bool Add(const TTransferState& state, qint64& count, qint64 n) {
    if (n > state.Limit - count)
        count = state.Limit + 1;
    else
        count += n;
    return count <= state.Limit;
}

// Why the transfer is abandoned, unless an earlier cause is already given.
void Abandon(TTransferState& state, const QString& why) {
    if (state.LocalError.isEmpty())
        state.LocalError = QStringLiteral("The download was abandoned: ") + why;
}

void AbandonAsSentTooMuch(TTransferState& state) {
    Abandon(state, QStringLiteral("the server sent more than %1, far more than the file it was "
                                  "asked for.")
                       .arg(SizeText(state.Limit)));
}

// Adds n bytes that the server sent; false, with LocalError saying so, past the limit.
bool CountReceived(TTransferState& state, qint64 n) {
    if (Add(state, state.Received, n))
        return true;
    AbandonAsSentTooMuch(state);
    return false;
}

// Counts the current answer's body as libcurl reports it: its bytes as they came over the
// connection (chunk framing and compression included), the body of an answer that libcurl
// reads and drops before following a redirect too. libcurl counts each answer from 0.
bool CountAnswerBody(TTransferState& state, qint64 answerBytes) {
    if (answerBytes < state.AnswerBytes)
        state.AnswerBytes = 0;
    const qint64 n = answerBytes - state.AnswerBytes;
    state.AnswerBytes = answerBytes;
    return CountReceived(state, n);
}

// libcurl calls this while the transfer runs (several times a second and after each answer);
// non-zero abandons the transfer.
int ReportProgress(void* userdata, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t) {
    return CountAnswerBody(*static_cast<TTransferState*>(userdata), dlnow) ? 0 : 1;
}

size_t ReceiveBody(char* data, size_t size, size_t count, void* userdata) {
    auto* state = static_cast<TTransferState*>(userdata);
    const size_t n = size * count;
    if (!Add(*state, state->Kept, static_cast<qint64>(n))) {
        // Which count passed the limit. A body without a content coding is no longer than what
        // the server sent (which libcurl may not have reported yet, in a chunked answer); a
        // decoded one passes the limit only once decoded unless the bytes sent, as libcurl has
        // them by now, passed it too.
        curl_off_t answerBytes = 0;
        const bool sentWithin =
            state->Decoded &&
            (curl_easy_getinfo(state->Easy, CURLINFO_SIZE_DOWNLOAD_T, &answerBytes) != CURLE_OK ||
             CountAnswerBody(*state, answerBytes));
        if (sentWithin)
            Abandon(*state, QStringLiteral("the server's answer decodes to more than %1, far "
                                           "more than the file it was asked for.")
                                .arg(SizeText(state->Limit)));
        else
            AbandonAsSentTooMuch(*state);
        return 0; // makes libcurl abandon the transfer
    }
    if (state->TargetHandle < 0) {
        state->Body.append(data, static_cast<qsizetype>(n));
        return n;
    }
    for (size_t done = 0; done < n;) {
        const ssize_t wrote = ::write(state->TargetHandle, data + done, n - done);
        if (wrote >= 0) {
            done += static_cast<size_t>(wrote);
            continue;
        }
        if (errno == EINTR)
            continue;
        const int error = errno;
        state->LocalError = QStringLiteral("Cannot write file \"%1\": %2")
                                .arg(state->TargetName, SysErrorMessage(error));
        return 0; // makes libcurl abandon the transfer
    }
    return n;
}

// Counts every header line of every HTTP answer and every reply line of an FTP exchange. Keeps
// the last status line and redirect address of an HTTP answer, and the last final reply line of
// an FTP exchange ("226 Transfer complete."; "150-..." continuation lines are not final).
size_t ReceiveHeader(char* data, size_t size, size_t count, void* userdata) {
    auto* state = static_cast<TTransferState*>(userdata);
    const size_t n = size * count;
    if (!CountReceived(*state, static_cast<qint64>(n)))
        return 0; // makes libcurl abandon the transfer
    const QByteArray line = QByteArray(data, static_cast<qsizetype>(n)).trimmed();
    const auto isDigit = [&](int i) { return line[i] >= '0' && line[i] <= '9'; };
    if (line.startsWith("HTTP/")) {
        // A new answer (libcurl has reported the previous one's whole body).
        state->AnswerBytes = 0;
        state->LastReply = line;
        state->Decoded = false;
    } else if (line.size() >= 4 && isDigit(0) && isDigit(1) && isDigit(2) && line[3] == ' ')
        state->LastReply = line;
    else if (line.size() > 9 && line.left(9).toLower() == "location:")
        state->LastLocation = line.mid(9).trimmed();
    else if (state->InHeader && line.isEmpty()) {
        // The end of the header; an informational answer (1xx) is followed by another one.
        const qsizetype blank = state->LastReply.indexOf(' ');
        state->InHeader = blank > 0 && state->LastReply.mid(blank + 1, 1) == "1";
    } else if (state->InHeader && line.left(17).toLower() == "content-encoding:") {
        for (const QByteArray& coding : line.mid(17).split(','))
            if (!coding.trimmed().isEmpty() && coding.trimmed().toLower() != "identity")
                state->Decoded = true;
    }
    return n;
}

// libcurl calls this before it sends each request of a transfer (the first, and each redirect
// it follows): the answer's header comes next.
int StartRequest(void* userdata, char*, char*, int, int) {
    auto* state = static_cast<TTransferState*>(userdata);
    state->InHeader = true;
    state->Decoded = false;
    return CURL_PREREQFUNC_OK;
}

// libcurl's code for a header line or a whole header longer than it holds (7.88 has only its
// code for a failed allocation).
bool IsHeaderTooLongCode(CURLcode code) {
#if LIBCURL_VERSION_NUM >= 0x080600
    if (code == CURLE_TOO_LARGE)
        return true;
#endif
    return code == CURLE_OUT_OF_MEMORY;
}

// Adds the extra trusted certificates to the store libcurl has already filled
// with the system's authorities.
CURLcode AddExtraCertificates(CURL*, void* sslContext, void* userdata) {
    auto* state = static_cast<TTransferState*>(userdata);
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
    if (store && X509_STORE_load_file(store, state->ExtraCaFile.constData()) == 1)
        return CURLE_OK;
    state->LocalError = QStringLiteral("Cannot read the trusted certificates file \"%1\".")
                            .arg(QFile::decodeName(state->ExtraCaFile));
    return CURLE_SSL_CACERT_BADFILE;
}

long Seconds(int ms) {
    return std::max(1L, (static_cast<long>(ms) + 999) / 1000);
}

} // namespace

TEasy::TEasy() {
    EnsureGlobalInit();
    FHandle = curl_easy_init();
    if (!FHandle)
        throw ENetError(QStringLiteral("A network request could not be created."));
}

TEasy::~TEasy() {
    curl_easy_cleanup(FHandle);
}

TMulti::TMulti() {
    EnsureGlobalInit();
    FHandle = curl_multi_init();
    if (!FHandle)
        throw ENetError(QStringLiteral("A network request could not be created."));
}

TMulti::~TMulti() {
    curl_multi_cleanup(FHandle);
}

void TTransferState::Reset() {
    ErrorBuffer[0] = '\0';
    LastReply.clear();
    LastLocation.clear();
    Body.clear();
    Received = 0;
    Kept = 0;
    AnswerBytes = 0;
    LocalError.clear();
    InHeader = false;
    Decoded = false;
}

void ApplyCommonOptions(CURL* easy, const TNetSettings& s, TTransferState& state) {
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, state.ErrorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, ReceiveBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &state);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, ReceiveHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &state);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, ReportProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &state);
    state.Easy = easy;
    // The program talks to its services directly, whatever the environment says.
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, s.UserAgent.toUtf8().constData());
    state.Limit = s.DownloadLimitBytes;

    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(s.ConnectTimeoutMs));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(s.TotalTimeoutMs));
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, Seconds(s.StallTimeoutMs));
    curl_easy_setopt(easy, CURLOPT_SERVER_RESPONSE_TIMEOUT, Seconds(s.StallTimeoutMs));

    curl_easy_setopt(easy, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    state.ExtraCaFile = QFile::encodeName(s.ExtraCaFile);
    if (!state.ExtraCaFile.isEmpty()) {
        curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, AddExtraCertificates);
        curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, &state);
    }
}

void TrackHttpAnswers(CURL* easy, TTransferState& state) {
    curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, StartRequest);
    curl_easy_setopt(easy, CURLOPT_PREREQDATA, &state);
}

CURLcode Perform(const TMulti& multi, const TEasy& easy, const TNetSettings& s,
                 TTransferState& state) {
    CURLMcode mc = curl_multi_add_handle(multi.Handle(), easy.Handle());
    if (mc != CURLM_OK)
        throw ENetError(QString::fromUtf8(curl_multi_strerror(mc)));
    // The easy handle leaves the multi handle however the wait ends (OnWait may throw).
    struct TDetach {
        CURLM* m;
        CURL* e;
        ~TDetach() { curl_multi_remove_handle(m, e); }
    } detach{multi.Handle(), easy.Handle()};

    using Clock = std::chrono::steady_clock;
    const auto interval = std::chrono::milliseconds(std::max(1, s.WaitHookIntervalMs));
    auto nextWait = Clock::now() + interval;
    for (;;) {
        int running = 0;
        mc = curl_multi_perform(multi.Handle(), &running);
        if (mc != CURLM_OK)
            throw ENetError(QString::fromUtf8(curl_multi_strerror(mc)));
        if (running == 0)
            break;
        int pollMs = 1000;
        if (s.OnWait) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(nextWait - Clock::now());
            pollMs = static_cast<int>(std::clamp<long long>(left.count(), 0, 1000));
        }
        mc = curl_multi_poll(multi.Handle(), nullptr, 0, pollMs, nullptr);
        if (mc != CURLM_OK)
            throw ENetError(QString::fromUtf8(curl_multi_strerror(mc)));
        if (s.OnWait && Clock::now() >= nextWait) {
            s.OnWait();
            nextWait = Clock::now() + interval;
        }
    }

    CURLcode result = CURLE_FAILED_INIT;
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi.Handle(), &queued))
        if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy.Handle())
            result = msg->data.result;
    // The last bytes of the body, should libcurl not have reported them to ReportProgress.
    curl_off_t answerBytes = 0;
    if (result == CURLE_OK &&
        curl_easy_getinfo(easy.Handle(), CURLINFO_SIZE_DOWNLOAD_T, &answerBytes) == CURLE_OK &&
        !CountAnswerBody(state, answerBytes))
        result = CURLE_ABORTED_BY_CALLBACK;
    return result;
}

bool IsConnectionFailure(CURLcode code) {
    switch (code) {
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_INTERFACE_FAILED:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_ACCEPT_TIMEOUT:
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_FTP_PORT_FAILED:
        return true;
    default:
        return false;
    }
}

void RaiseTransferError(const TEasy& easy, CURLcode code, const TTransferState& state) {
    if (!state.LocalError.isEmpty())
        throw ENetError(state.LocalError);
    // While an HTTP answer's header comes, libcurl gives this code for a header line or a whole
    // header past its cap; otherwise only for a failed allocation of a few bytes.
    if (state.InHeader && IsHeaderTooLongCode(code))
        throw ENetError(QStringLiteral(
            "The download was abandoned: the headers of the server's answer are too long."));
    const QString text = state.ErrorBuffer[0] ? QString::fromUtf8(state.ErrorBuffer).trimmed()
                                              : QString::fromUtf8(curl_easy_strerror(code));
    if (IsConnectionFailure(code))
        throw EIdSocketError(text);
    long reply = 0;
    curl_easy_getinfo(easy.Handle(), CURLINFO_RESPONSE_CODE, &reply);
    if (reply >= 400)
        throw ENetReplyError(state.LastReply.isEmpty() ? text
                                                       : QString::fromLatin1(state.LastReply),
                             static_cast<int>(reply));
    throw ENetError(text);
}

} // namespace netcurl
