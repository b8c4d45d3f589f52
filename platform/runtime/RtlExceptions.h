#pragma once
// Exceptions of the run time that the library and the application let pass or
// raise: conversion, input/output and mathematical errors.

#include <QString>
#include <stdexcept>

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

// An invalid argument to a mathematical routine (logarithm of 0, tangent of pi/2).
class EMathError : public Exception {
public:
    using Exception::Exception;
};
