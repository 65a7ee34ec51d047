/*
 * Moves buffers from the render thread to a file descriptor through a queue guarded by mutex_.
 * push() adds to the back, waiting on changed_ while the queued bytes would pass the capacity.
 * run(), on the writer thread, takes from the front, writes with the lock released, then takes the
 * bytes off the count and keeps large buffers for spare(). changed_ is signalled both ways: by
 * push() for new work, and by run() for freed room. close() raises closing_, lets run() drain the
 * queue and return, joins it, and only then closes the descriptor.
 */
#include "stream_writer.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "interrupt_flag.h"

namespace {

// Spare buffers kept for reuse: enough for a full queue of frames.
constexpr std::size_t MAX_SPARES = 8;
constexpr auto INTERRUPT_POLL = std::chrono::milliseconds(20);

}  // namespace

// thread_ is the last member, so everything run() touches is initialised before the thread starts.
StreamWriter::StreamWriter(int fd, std::size_t capacity, std::size_t spareBytes)
    : fd_(fd), capacity_(capacity), spareBytes_(spareBytes), thread_([this] { run(); }) {}

StreamWriter::~StreamWriter() { close(); }

bool StreamWriter::push(Buffer&& buffer) {
    std::unique_lock<std::mutex> lock(mutex_);
    // One buffer larger than the capacity still goes through, alone.
    const auto room = [&] { return failed_ || queue_.empty() || queuedBytes_ + buffer.size() <= capacity_; };
    if (!room()) {
        // A reader that has stopped reading would hold us here for good:
        // an interruption is looked at while waiting.
        const auto began = std::chrono::steady_clock::now();
        while (!changed_.wait_for(lock, INTERRUPT_POLL, room)) {
            if (interrupt_flag::raised()) {
                return false;
            }
        }
        waited_ += std::chrono::steady_clock::now() - began;
    }
    // Pushes after close() are refused as well.
    if (failed_ || closing_) {
        return false;
    }
    queuedBytes_ += buffer.size();
    queue_.push_back(std::move(buffer));
    changed_.notify_all();
    return true;
}

StreamWriter::Buffer StreamWriter::spare() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (spares_.empty()) {
        return {};
    }
    Buffer buffer = std::move(spares_.back());
    spares_.pop_back();
    return buffer;
}

bool StreamWriter::close() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A second close(), or the destructor after close(), only reports the earlier result.
        if (!thread_.joinable()) {
            return !failed_;
        }
        closing_ = true;
        changed_.notify_all();
    }
    thread_.join();
    // A close error is kept only when no write failed first, so error() holds the first reason.
    if (::close(fd_) != 0 && !failed_) {
        failed_ = true;
        error_ = std::strerror(errno);
    }
    return !failed_;
}

std::string StreamWriter::error() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return error_;
}

std::uint64_t StreamWriter::bytesWritten() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return written_;
}

double StreamWriter::secondsWaited() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::chrono::duration<double>(waited_).count();
}

void StreamWriter::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // When closing, the loop still runs until the queue is empty, so close() writes everything
        // queued.
        changed_.wait(lock, [&] { return closing_ || !queue_.empty(); });
        if (queue_.empty()) {
            return;
        }
        Buffer buffer = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();

        const std::uint8_t* data = buffer.data();
        std::size_t left = buffer.size();
        int writeError = 0;
        while (left > 0) {
            // write() may take only part of the buffer; the loop goes on from where it stopped,
            // and a call interrupted by a signal is retried.
            const ssize_t n = ::write(fd_, data, left);
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                writeError = errno;
                break;
            }
            data += n;
            left -= static_cast<std::size_t>(n);
        }

        lock.lock();
        queuedBytes_ -= buffer.size();
        written_ += buffer.size() - left;
        if (writeError != 0) {
            failed_ = true;
            error_ = std::strerror(writeError);
            // After a failure the rest of the queue is dropped, and waiting pushes are woken to
            // return false.
            queue_.clear();
            queuedBytes_ = 0;
            changed_.notify_all();
            return;
        }
        if (spares_.size() < MAX_SPARES && buffer.capacity() >= spareBytes_) {
            spares_.push_back(std::move(buffer));
        }
        changed_.notify_all();
    }
}
