#pragma once
// Exceptions of the run time that the library and the application let pass or
// raise: conversion, input/output, stream, mathematical and out-of-memory
// errors.

#include <QString>

#include <new>
#include <stdexcept>
#include <utility>

// Base of the run time's exceptions; carries only its message.
class Exception : public std::runtime_error {
public:
    explicit Exception(const QString& msg) : std::runtime_error(msg.toStdString()), FMessage(msg) {}
    const QString& Message() const { return FMessage; }

private:
    QString FMessage;
};

// A value could not be converted (text to number, one class to another, a date).
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A file could not be opened, read or written; ErrorCode is the operating
// system's error number (or the run time's own code).
class EInOutError : public Exception {
public:
    EInOutError(const QString& msg, int errorCode) : Exception(msg), ErrorCode(errorCode) {}
    int ErrorCode;
};

// The run time's own input/output error codes.
enum : int {
    rteReadBeyondEnd = 100, // a file ended before the data it must hold
    rteFileNotAssigned = 102,
    rteFileNotOpen = 103,
    rteFileNotOpenForInput = 104,
    rteFileNotOpenForOutput = 105,
    rteInvalidNumericFormat = 106,
    rteNotARegularFile = 107, // a pipe, a socket or the like where a file was expected
    rteNotTheUsersFile = 108, // another account's file in a folder every account may write
    rteLineTooLong = 109,     // a line longer than a reader holds
};

// The English text of an operating-system error number (errno), whatever the
// process locale: "File not found", "File access denied", "Disk full" ...
QString SysErrorMessage(int errorCode);

// Raises EInOutError for an operating-system error on a file: the message is
// SysErrorMessage(errorCode), a colon and the file name in double quotes.
[[noreturn]] void RaiseInOutError(int errorCode, const QString& fileName);

// An invalid argument to a mathematical routine (logarithm of 0, tangent of pi/2).
class EMathError : public Exception {
public:
    using Exception::Exception;
};

// A stream could not be read or written as asked (a write to a read-only
// stream, a short read where the whole amount was required, a full disk).
class EStreamError : public Exception {
public:
    using Exception::Exception;
};

class EReadError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

class EWriteError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// Memory could not be allocated.
class EOutOfMemory : public Exception {
public:
    EOutOfMemory() : Exception(QStringLiteral("Out of memory")) {}
};

// Runs work(); when it fails to allocate memory (std::bad_alloc, or the
// std::length_error of a container asked for an impossible size), raises the
// exception that makeError() returns instead, such as a component's
// "not enough memory on heap" error. Anything else passes unchanged.
template <class Work, class MakeError>
decltype(auto) MapAllocFailure(Work&& work, MakeError&& makeError) {
    try {
        return std::forward<Work>(work)();
    } catch (const std::bad_alloc&) {
        throw std::forward<MakeError>(makeError)();
    } catch (const std::length_error&) {
        throw std::forward<MakeError>(makeError)();
    }
}
