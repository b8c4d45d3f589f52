#pragma once
// Internal to the network layer: libcurl handles, the options every request
// shares, the blocking transfer loop and the translation of failures into the
// layer's exceptions. The public interface is NetHttp.h and NetFtp.h.

#include "NetSettings.h"

#include <QByteArray>
#include <QString>

#include <curl/curl.h>

namespace netcurl {

// Owns a libcurl easy handle (one request's options and state).
class TEasy {
public:
    TEasy();
    ~TEasy();
    TEasy(const TEasy&) = delete;
    TEasy& operator=(const TEasy&) = delete;
    CURL* Handle() const { return FHandle; }

private:
    CURL* FHandle;
};

// Owns a libcurl multi handle; it also keeps the connections that outlive one
// request (the FTP control connection between the calls of one session).
class TMulti {
public:
    TMulti();
    ~TMulti();
    TMulti(const TMulti&) = delete;
    TMulti& operator=(const TMulti&) = delete;
    CURLM* Handle() const { return FHandle; }

private:
    CURLM* FHandle;
};

// What one transfer needs and reports besides libcurl's result code. It must
// outlive the transfer: libcurl keeps pointers to it.
struct TTransferState {
    char ErrorBuffer[CURL_ERROR_SIZE] = {};
    // The server's last status line ("HTTP/1.1 200 OK") or final FTP reply line.
    QByteArray LastReply;
    // The address of the last redirect ("Location" header), as sent.
    QByteArray LastLocation;
    // The body goes to the file open as TargetHandle when set (TargetName names it in
    // messages), else into Body.
    int TargetHandle = -1;
    QString TargetName;
    QByteArray Body;
    // The bound on a transfer (TNetSettings::DownloadLimitBytes), held by two counts: Received,
    // every byte the server sent (each header or reply line, each answer's body as it came,
    // before it is decoded, the body of a redirect or an error that libcurl reads and drops
    // included), and Kept, the body as decoded and kept. Past the bound the transfer is
    // abandoned with LocalError saying so.
    qint64 Received = 0;
    qint64 Kept = 0;
    qint64 Limit = MaxDownloadBytes;
    // The current answer's body bytes as libcurl last reported them (it counts each answer
    // from 0).
    qint64 AnswerBytes = 0;
    // The transfer's handle (set by ApplyCommonOptions), for the callbacks.
    CURL* Easy = nullptr;
    // HTTP only (TrackHttpAnswers): whether the current answer's header is still coming, from
    // the request on to the blank line that ends the header of an answer other than 1xx; and
    // whether the answer's body has a content coding, which libcurl decodes.
    bool InHeader = false;
    bool Decoded = false;
    // A failure on our side (trusted certificates file, local file), which
    // takes precedence over libcurl's description.
    QString LocalError;
    // Extra trusted certificates (file name in the local encoding), or empty.
    QByteArray ExtraCaFile;

    // Clears what the previous transfer reported.
    void Reset();
};

// Options every request shares: time-outs, the download limit, no signals, no proxy taken from the
// environment, the user agent, the body, reply and progress callbacks into `state`, and
// for TLS: version 1.2 or later, peer and host name verified against the
// system's authorities plus s.ExtraCaFile.
void ApplyCommonOptions(CURL* easy, const TNetSettings& s, TTransferState& state);

// For an HTTP request: keeps state.InHeader and state.Decoded, which tell a header too long for
// libcurl and an answer that passes the limit only once decoded.
void TrackHttpAnswers(CURL* easy, TTransferState& state);

// Runs the transfer set up on `easy` (its options applied with `state`) to its end on
// `multi`, blocking the calling thread and calling s.OnWait about every s.WaitHookIntervalMs.
// A transfer that ends with more than the limit received fails (CURLE_ABORTED_BY_CALLBACK).
CURLcode Perform(const TMulti& multi, const TEasy& easy, const TNetSettings& s,
                 TTransferState& state);

// True for failures at the connection level (no connection, time-out,
// connection lost before the end of the transfer).
bool IsConnectionFailure(CURLcode code);

// Raises the exception that describes the failed transfer: ENetError with the
// local failure or with an HTTP answer's header too long, EIdSocketError, ENetReplyError
// (status or reply of 400 or more, with the server's line as message), or ENetError.
[[noreturn]] void RaiseTransferError(const TEasy& easy, CURLcode code, const TTransferState& state);

} // namespace netcurl
