#include "platform/storage/stream.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

int Stream::NextByte() {
    std::uint8_t byte = 0;
    return Read({&byte, 1}) == 1 ? byte : -1;
}

Bytes Stream::ReadUpTo(std::size_t count) {
    constexpr std::size_t CHUNK_SIZE = std::size_t{64} * 1024;
    Bytes bytes;
    while (bytes.size() < count) {
        const std::size_t start = bytes.size();
        const std::size_t wanted = std::min(count - start, CHUNK_SIZE);
        bytes.resize(start + wanted);
        const std::size_t arrived = Read(std::span(bytes).subspan(start));
        bytes.resize(start + arrived);
        if (arrived < wanted) break;
    }
    return bytes;
}

Bytes Stream::ReadRest() {
    Bytes bytes = ReadUpTo(std::numeric_limits<std::size_t>::max());
    bytes.shrink_to_fit();
    return bytes;
}

BufferStream::BufferStream(Bytes content) : m_content(std::move(content)) {}

std::size_t BufferStream::Read(std::span<std::uint8_t> buffer) {
    if (m_position >= m_content.size()) return 0;
    const std::size_t count = std::min(buffer.size(), m_content.size() - m_position);
    std::copy_n(m_content.data() + m_position, count, buffer.data());
    m_position += count;
    return count;
}

void BufferStream::Write(ByteView bytes) {
    m_content.resize(std::max(m_content.size(), m_position + bytes.size()));
    std::ranges::copy(bytes, m_content.data() + m_position);
    m_position += bytes.size();
}

void BufferStream::MoveTo(std::int64_t position) {
    if (position < 0) throw std::out_of_range("A stream has no position before its start");
    m_position = static_cast<std::size_t>(position);
}
