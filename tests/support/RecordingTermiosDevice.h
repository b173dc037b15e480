#pragma once
// A serial port device in memory: records every termios setting and every byte written with the
// line settings in force at that moment, hands out queued input, and can play a driver that
// lacks mark/space parity or a write that fails.

#include <poll.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/SerialPort.h"

namespace testsupport {

class RecordingTermiosDevice : public platform::TermiosDevice {
public:
    enum class Op { SetAttributes, Write, OutputPending, FlushInput };

    struct Event {
        Op op;
        tcflag_t cflag;                   // c_cflag in force (after a set: the new one)
        std::vector<std::uint8_t> bytes;  // Write: what was taken
    };

    // What the test sees; shared with the test when the port owns the device.
    struct Record {
        std::vector<Event> events;
        termios initial{};               // what the port had before it was opened
        std::vector<termios> settings;   // every SetAttributes, in order
        std::deque<std::uint8_t> input;  // handed out by Read
        bool dropMarkSpace = false;      // the driver clears CMSPAR as an adapter without it
        int writeError = 0;              // Write fails with this error number
        int readError = 0;               // Read fails with this error number
        bool readableButEmpty = false;   // Poll reports input that Read never gives
        std::size_t writeLimit = 0;      // >0: at most this many bytes taken per Write
        // Flow control holding the output: OutputPending reports a byte not yet sent for this
        // many queries; negative: it never leaves.
        long outputHeldFor = 0;
        int outputPendingError = 0;      // OutputPending fails with this error number
        // Called after each Write with the bytes taken, e.g. to queue a reply once a frame is
        // complete.
        std::function<void(Record&, std::span<const std::uint8_t>)> onWrite;

        std::vector<std::uint8_t> Written() const {
            std::vector<std::uint8_t> all;
            for (const auto& e : events)
                if (e.op == Op::Write) all.insert(all.end(), e.bytes.begin(), e.bytes.end());
            return all;
        }
    };

    explicit RecordingTermiosDevice(std::shared_ptr<Record> record)
        : record_(std::move(record)), current_(record_->initial) {}

    int Descriptor() const override { return 1000; }

    int GetAttributes(termios& settings) override {
        settings = current_;
        if (record_->dropMarkSpace) settings.c_cflag &= ~static_cast<tcflag_t>(CMSPAR);
        return 0;
    }
    int SetAttributes(const termios& settings) override {
        current_ = settings;
        record_->settings.push_back(settings);
        record_->events.push_back({Op::SetAttributes, current_.c_cflag, {}});
        return 0;
    }
    long Read(std::uint8_t* buffer, std::size_t size) override {
        if (record_->readError != 0) return -record_->readError;
        std::size_t n = 0;
        while (n < size && !record_->input.empty()) {
            buffer[n++] = record_->input.front();
            record_->input.pop_front();
        }
        return static_cast<long>(n);
    }
    long Write(const std::uint8_t* data, std::size_t size) override {
        if (record_->writeError != 0) return -record_->writeError;
        if (record_->writeLimit > 0 && size > record_->writeLimit) size = record_->writeLimit;
        std::vector<std::uint8_t> taken(data, data + size);
        record_->events.push_back({Op::Write, current_.c_cflag, taken});
        if (record_->onWrite) record_->onWrite(*record_, taken);
        return static_cast<long>(size);
    }
    // Never waits: input is either queued already or will not come.
    int Poll(short events, int) override {
        if (events & POLLOUT) return 1;
        return record_->input.empty() && record_->readError == 0 && !record_->readableButEmpty ? 0 : 1;
    }
    int OutputPending(std::size_t& bytes) override {
        record_->events.push_back({Op::OutputPending, current_.c_cflag, {}});
        if (record_->outputPendingError != 0) return record_->outputPendingError;
        bytes = record_->outputHeldFor != 0 ? 1 : 0;
        if (record_->outputHeldFor > 0) --record_->outputHeldFor;
        return 0;
    }
    int FlushInput() override {
        record_->events.push_back({Op::FlushInput, current_.c_cflag, {}});
        record_->input.clear();
        return 0;
    }

private:
    std::shared_ptr<Record> record_;
    termios current_;
};

}  // namespace testsupport
