// Writes buffers to a file descriptor on a thread of its own, so that the
// render loop hands a frame over and goes on drawing while the reader (an
// encoder's pipe, or a file) takes it. At most `capacity` bytes wait in the
// queue; beyond that push() waits, which keeps memory bounded when the
// reader is the slower side.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class StreamWriter {
public:
    using Buffer = std::vector<std::uint8_t>;

    // Takes ownership of fd, which close() (or the destructor) closes.
    // Buffers written are kept for spare() when they hold at least
    // `spareBytes`: those of the size being recycled, not the small ones
    // between them, whose memory would only lie idle.
    StreamWriter(int fd, std::size_t capacity, std::size_t spareBytes = 0);
    ~StreamWriter();
    StreamWriter(const StreamWriter&) = delete;
    StreamWriter& operator=(const StreamWriter&) = delete;

    // Queues the buffer; false once a write has failed or, while it waits
    // for room, when the capture is interrupted (the data is dropped).
    bool push(Buffer&& buffer);
    // A buffer to fill for the next push, recycled from those written.
    Buffer spare();
    // Writes what is queued, then closes the descriptor; false if any write
    // failed, with the reason in error().
    bool close();
    std::string error() const;
    std::uint64_t bytesWritten() const;
    // Time push() spent waiting for room in the queue: how long the reader
    // held up the writer's side.
    double secondsWaited() const;

private:
    void run();

    int fd_;
    const std::size_t capacity_;
    const std::size_t spareBytes_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Buffer> queue_;
    std::vector<Buffer> spares_;
    std::size_t queuedBytes_ = 0;
    bool closing_ = false;
    bool failed_ = false;
    std::string error_;
    std::uint64_t written_ = 0;
    std::chrono::steady_clock::duration waited_{};
    std::thread thread_;
};
