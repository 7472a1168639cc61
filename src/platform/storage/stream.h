#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/core/bytes.h"
#include "platform/core/object.h"

/// Bytes that are read or written in order, from a position that can be moved. For one thread at a time. A stream may
/// be a local variable; `Make` is only needed for one that is shared.
class Stream : public Object {
public:
    /// Fills `buffer` and returns how many bytes came: fewer only at the end.
    virtual std::size_t Read(std::span<std::uint8_t> buffer) = 0;
    /// Overwrites what is there. A gap between the end and the position is filled with zeros.
    virtual void Write(ByteView bytes) = 0;

    virtual std::int64_t Position() const = 0;
    virtual void MoveTo(std::int64_t position) = 0;
    virtual std::int64_t Size() const = 0;

    /// Hands what was written to the operating system, so that it outlasts the process.
    virtual void Flush() {}
    /// Flushes and lets go of the file. Unlike the destructor, it reports a failure. May be called again.
    virtual void Close() {}

    /// The next byte, or -1 at the end.
    int NextByte();
    /// At most `count` bytes. Memory grows with what arrives, so `count` may come from a damaged file.
    Bytes ReadUpTo(std::size_t count);
    Bytes ReadRest();
};

/// A stream in memory, which grows as it is written.
class BufferStream : public Stream {
public:
    BufferStream() = default;
    /// Starts at the first byte.
    explicit BufferStream(Bytes content);

    std::size_t Read(std::span<std::uint8_t> buffer) override;
    void Write(ByteView bytes) override;
    std::int64_t Position() const override { return static_cast<std::int64_t>(m_position); }
    void MoveTo(std::int64_t position) override;
    std::int64_t Size() const override { return static_cast<std::int64_t>(m_content.size()); }

    const Bytes& Content() const { return m_content; }

private:
    Bytes m_content;
    std::size_t m_position = 0;
};
