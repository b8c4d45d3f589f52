#pragma once
// Exceptions of the network layer. Every failed request raises an ENetError
// whose message is readable on its own (the caller shows it after "Error: ").

#include "RtlExceptions.h"

// Any failure of a request: bad address, TLS handshake refused, unverifiable
// certificate, local file not writable, and the two kinds below.
class ENetError : public Exception {
public:
    using Exception::Exception;
};

// Failure at the connection level: host not found, connection refused, time-out,
// connection lost before the transfer ended.
class EIdSocketError : public ENetError {
public:
    using ENetError::ENetError;
};

// The server answered and refused: an HTTP status of 400 or more, or an FTP
// reply of 400 or more. The message is the server's status or reply line.
class ENetReplyError : public ENetError {
public:
    ENetReplyError(const QString& msg, int replyCode) : ENetError(msg), FReplyCode(replyCode) {}
    int ReplyCode() const { return FReplyCode; }

private:
    int FReplyCode;
};
