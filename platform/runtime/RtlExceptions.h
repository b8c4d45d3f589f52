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
// system's error number or one of the run time's own codes below.
class EInOutError : public Exception {
public:
    EInOutError(const QString& msg, int errorCode) : Exception(msg), ErrorCode(errorCode) {}
    int ErrorCode;
};

// The run time's own input/output error codes. They lie above every error number the kernel
// gives (at most 4095), so that one number tells them from the system's errors wherever it is
// carried: in ErrorCode, or in errno after a call of the file layer that the gate refused.
enum : int {
    rteReadBeyondEnd = 4100, // a file ended before the data it must hold
    rteFileNotAssigned = 4102,
    rteFileNotOpen = 4103,
    rteFileNotOpenForInput = 4104,
    rteFileNotOpenForOutput = 4105,
    rteInvalidNumericFormat = 4106,
    rteNotARegularFile = 4107, // a pipe, a socket or the like where a file was expected
    rteNotTheUsersFile = 4108, // another account's file in a shared folder (IsSharedFolder)
    rteLineTooLong = 4109,     // a line longer than a reader holds
};

// The English text of an error number, whatever the process locale: the run time's own codes
// in their words ("Not a regular file", "Another account's file in a shared folder", "Line too
// long" ...), the operating system's (errno) as "File not found", "File access denied", "Disk
// full" ... Every message that shows a file's error takes its text from here.
QString SysErrorMessage(int errorCode);

// Raises EInOutError for an error on a file: the message is SysErrorMessage(errorCode), a
// colon and the file name in double quotes.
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
