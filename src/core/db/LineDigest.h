#pragma once
// CLineDigest: a digest of lines as a read of the file gives them, in order,
// every field of every line counting, so that what a list read of a record's
// lines can be told apart from what the file holds later without keeping the
// lines themselves (a document's or a voucher's lines).
//
//  1. Two reads of unchanged lines give the same digest: the fields go in as
//     read, texts with their length in front (so that "ab","c" is not
//     "a","bc"), whole numbers as 32 bits, doubles by their bits, a zero
//     counting as one whatever its sign.
//  2. Lines in another order, one line more or less, or any field changed give
//     another digest (but for the chance of two 64-bit values meeting).
//  3. No lines at all give the digest of a new object.
//  4. CLineSetDigest digests lines read in any order: each line's own digest
//     (a CLineDigest of its fields, its line number among them, so that lines
//     changing places still differ) is summed, and the count joins them.
//     Parts summed apart add up to the digest of all (a voucher's lines met in
//     several runs of a read).

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/base/String.h"

class CLineDigest {
public:
    void Text(const CString& text) { Text(text.GetString(), static_cast<size_t>(text.GetLength())); }
    void Text(const char* data, size_t size) {
        const std::uint32_t length = static_cast<std::uint32_t>(size);
        Bytes(&length, sizeof length);
        Bytes(data, size);
    }
    void Long(std::int32_t value) { Bytes(&value, sizeof value); }
    void Number(double value) {
        const double number = value == 0 ? 0.0 : value;
        std::uint64_t bits;
        std::memcpy(&bits, &number, sizeof bits);
        Bytes(&bits, sizeof bits);
    }
    // Ends a line: the count of lines is part of the digest.
    void EndLine() { ++m_count; }
    std::uint64_t Value() const { return m_value ^ m_count; }

private:
    void Bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            m_value ^= p[i];
            m_value *= 1099511628211ull;
        }
    }
    std::uint64_t m_value = 14695981039346656037ull;
    std::uint64_t m_count = 0;
};

// Note 4.
class CLineSetDigest {
public:
    void Add(std::uint64_t line) {
        m_sum += line;
        ++m_count;
    }
    void Add(const CLineSetDigest& part) {
        m_sum += part.m_sum;
        m_count += part.m_count;
    }
    std::uint64_t Value() const { return m_sum ^ (m_count * 0x9E3779B97F4A7C15ull); }

private:
    std::uint64_t m_sum = 0;
    std::uint64_t m_count = 0;
};
