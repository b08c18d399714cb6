#pragma once

#include <optional>
#include <string>
#include <utility>

namespace holdfast {

// What reading an outside file gives: the value, or the reason it could not be read.
template <class T>
class ReadResult {
public:
    ReadResult(T value) : value_(std::move(value)) {}
    static ReadResult failure(std::string reason) { return ReadResult(std::move(reason)); }

    explicit operator bool() const { return value_.has_value(); }
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    // Empty when the value was read.
    const std::string& error() const { return error_; }

private:
    explicit ReadResult(std::string reason) : error_(std::move(reason)) {}
    std::optional<T> value_;
    std::string error_;
};

}  // namespace holdfast
