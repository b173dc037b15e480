// The simulator's network side: one thread serving a TCP listener, its connections and a UDP
// socket with poll(), and sending replies when they are due (delayed and split replies keep
// their order on a connection).

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>

#include "sim/DeviceSimulator.h"

namespace devsim {

using SteadyClock = std::chrono::steady_clock;

class DeviceSimulator::Server {
public:
    explicit Server(DeviceSimulator& owner) : owner_(owner) {}
    ~Server() { Stop(); }

    bool Start(const SimulatorOptions& options, std::string* error);
    void Stop();
    void CloseAllConnections();

    std::uint16_t tcpPort = 0;
    std::uint16_t udpPort = 0;
    std::atomic<std::size_t> accepted{0};
    std::atomic<std::size_t> open{0};

private:
    struct Connection {
        int fd = -1;
        std::vector<std::uint8_t> input;
        std::vector<std::uint8_t> output;
        bool closeWhenFlushed = false;
        SteadyClock::time_point lastDue{};
    };
    struct Pending {
        std::uint64_t connection = 0;  // 0: a datagram to peer
        sockaddr_storage peer{};
        socklen_t peerLength = 0;
        std::vector<std::uint8_t> bytes;
        bool closeAfter = false;
    };

    void Run();
    void Accept();
    void ReceiveDatagrams();
    void ReceiveStream(std::uint64_t id, Connection& connection);
    void Schedule(const Reply& reply, std::uint64_t connection, const sockaddr_storage* peer,
                  socklen_t peerLength);
    void RunDuePending();
    void Flush(std::uint64_t id, Connection& connection);
    void CloseConnection(std::uint64_t id);
    void CloseEveryConnection();

    DeviceSimulator& owner_;
    int listenFd_ = -1;
    int udpFd_ = -1;
    int wakeFd_ = -1;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> closeAllWanted_{false};
    std::mutex closeAllMutex_;
    std::condition_variable closeAllDone_;
    std::uint64_t closeAllGeneration_ = 0;  // guarded by closeAllMutex_

    // Touched by the server thread only.
    std::map<std::uint64_t, Connection> connections_;
    std::uint64_t nextConnectionId_ = 1;
    std::multimap<SteadyClock::time_point, Pending> pending_;
};

namespace {

// A bound socket of the type on address:port, or -1 with the reason in error.
int BindSocket(int type, const std::string& address, std::uint16_t port, std::uint16_t* boundPort,
               std::string* error) {
    sockaddr_in in{};
    in.sin_family = AF_INET;
    in.sin_port = htons(port);
    if (::inet_pton(AF_INET, address.c_str(), &in.sin_addr) != 1) {
        *error = "not an IPv4 address: " + address;
        return -1;
    }
    const int fd = ::socket(AF_INET, type | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        *error = std::string("socket: ") + std::strerror(errno);
        return -1;
    }
    const int on = 1;
    if (type == SOCK_STREAM) ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&in), sizeof in) != 0 ||
        (type == SOCK_STREAM && ::listen(fd, 64) != 0)) {
        *error = std::string("bind: ") + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    socklen_t length = sizeof in;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&in), &length);
    *boundPort = ntohs(in.sin_port);
    return fd;
}

}  // namespace

bool DeviceSimulator::Server::Start(const SimulatorOptions& options, std::string* error) {
    if (options.tcp) {
        listenFd_ = BindSocket(SOCK_STREAM, options.bindAddress, options.tcpPort, &tcpPort, error);
        if (listenFd_ < 0) return false;
    }
    if (options.udp) {
        udpFd_ = BindSocket(SOCK_DGRAM, options.bindAddress, options.udpPort, &udpPort, error);
        if (udpFd_ < 0) return false;
    }
    wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeFd_ < 0) {
        *error = std::string("eventfd: ") + std::strerror(errno);
        return false;
    }
    thread_ = std::thread([this] { Run(); });
    return true;
}

void DeviceSimulator::Server::Stop() {
    stopping_ = true;
    if (wakeFd_ >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] auto n = ::write(wakeFd_, &one, sizeof one);
    }
    {
        std::lock_guard lock(closeAllMutex_);
        closeAllDone_.notify_all();
    }
    if (thread_.joinable()) thread_.join();
    for (auto& [id, connection] : connections_) ::close(connection.fd);
    connections_.clear();
    pending_.clear();
    open = 0;
    for (int* fd : {&listenFd_, &udpFd_, &wakeFd_}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
}

void DeviceSimulator::Server::CloseAllConnections() {
    if (std::this_thread::get_id() == thread_.get_id()) {
        // From a hook: takes effect once the request being served is done.
        closeAllWanted_ = true;
        return;
    }
    std::unique_lock lock(closeAllMutex_);
    const std::uint64_t target = closeAllGeneration_ + 1;
    closeAllWanted_ = true;
    const std::uint64_t one = 1;
    [[maybe_unused]] auto n = ::write(wakeFd_, &one, sizeof one);
    closeAllDone_.wait(lock, [&] { return closeAllGeneration_ >= target || stopping_; });
}

void DeviceSimulator::Server::Run() {
    std::vector<pollfd> fds;
    std::vector<std::uint64_t> ids;
    while (!stopping_) {
        if (closeAllWanted_.exchange(false)) CloseEveryConnection();

        fds.clear();
        ids.clear();
        fds.push_back({wakeFd_, POLLIN, 0});
        if (listenFd_ >= 0) fds.push_back({listenFd_, POLLIN, 0});
        if (udpFd_ >= 0) fds.push_back({udpFd_, POLLIN, 0});
        const std::size_t firstConnection = fds.size();
        for (auto& [id, connection] : connections_) {
            const short events = static_cast<short>(POLLIN | (connection.output.empty() ? 0 : POLLOUT));
            fds.push_back({connection.fd, events, 0});
            ids.push_back(id);
        }
        int timeoutMs = -1;
        if (!pending_.empty()) {
            const auto wait = pending_.begin()->first - SteadyClock::now();
            const auto ms = std::chrono::ceil<std::chrono::milliseconds>(wait).count();
            timeoutMs = static_cast<int>(std::clamp<long long>(ms, 0, 60000));
        }
        const int ready = ::poll(fds.data(), fds.size(), timeoutMs);
        if (ready < 0 && errno != EINTR) break;
        if (stopping_) break;

        if (fds[0].revents) {
            std::uint64_t count;
            [[maybe_unused]] auto n = ::read(wakeFd_, &count, sizeof count);
        }
        for (std::size_t i = 1; i < firstConnection; ++i) {
            if (!fds[i].revents) continue;
            if (fds[i].fd == listenFd_) Accept();
            if (fds[i].fd == udpFd_) ReceiveDatagrams();
        }
        for (std::size_t i = firstConnection; i < fds.size(); ++i) {
            if (!fds[i].revents) continue;
            auto it = connections_.find(ids[i - firstConnection]);
            if (it == connections_.end()) continue;
            if (fds[i].revents & POLLOUT) Flush(it->first, it->second);
            it = connections_.find(ids[i - firstConnection]);
            if (it != connections_.end() && (fds[i].revents & (POLLIN | POLLERR | POLLHUP))) {
                ReceiveStream(it->first, it->second);
            }
        }
        RunDuePending();
    }
}

void DeviceSimulator::Server::Accept() {
    for (;;) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        Connection connection;
        connection.fd = fd;
        connections_.emplace(nextConnectionId_++, std::move(connection));
        ++accepted;
        ++open;
    }
}

void DeviceSimulator::Server::ReceiveDatagrams() {
    std::vector<std::uint8_t> buffer(65536);
    for (;;) {
        sockaddr_storage peer{};
        socklen_t peerLength = sizeof peer;
        const ssize_t n = ::recvfrom(udpFd_, buffer.data(), buffer.size(), 0,
                                     reinterpret_cast<sockaddr*>(&peer), &peerLength);
        if (n < 0) return;
        const Reply reply = owner_.HandleRequest(
            std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(n)), Transport::Udp);
        Schedule(reply, 0, &peer, peerLength);
    }
}

void DeviceSimulator::Server::ReceiveStream(std::uint64_t id, Connection& connection) {
    std::uint8_t chunk[8192];
    for (;;) {
        const ssize_t n = ::recv(connection.fd, chunk, sizeof chunk, 0);
        if (n > 0) {
            connection.input.insert(connection.input.end(), chunk, chunk + n);
            if (static_cast<std::size_t>(n) < sizeof chunk) break;
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) break;
        CloseConnection(id);  // closed by the peer, or failed
        return;
    }
    // Serve every whole request that has arrived.
    std::size_t used = 0;
    for (;;) {
        const std::span<const std::uint8_t> rest(connection.input.data() + used, connection.input.size() - used);
        const std::size_t length = DeviceSimulator::RequestPacketLength(rest);
        if (length == 0 || rest.size() < length) break;
        const Reply reply = owner_.HandleRequest(rest.first(length), Transport::Tcp);
        used += length;
        Schedule(reply, id, nullptr, 0);
        if (connections_.find(id) == connections_.end()) return;  // closed by the reply
    }
    connection.input.erase(connection.input.begin(), connection.input.begin() + static_cast<std::ptrdiff_t>(used));
}

void DeviceSimulator::Server::Schedule(const Reply& reply, std::uint64_t connectionId,
                                       const sockaddr_storage* peer, socklen_t peerLength) {
    if (reply.noReply && !reply.closeConnection) return;
    RunDuePending();  // whatever is due goes out before this reply
    const auto now = SteadyClock::now();
    auto due = now + std::chrono::milliseconds(reply.delayMs);
    Connection* connection = nullptr;
    if (connectionId != 0) {
        const auto it = connections_.find(connectionId);
        if (it == connections_.end()) return;
        connection = &it->second;
        due = std::max(due, connection->lastDue);  // a stream keeps its replies in order
    }
    if (due <= now && reply.segmentBytes == 0 && !reply.closeConnection) {
        // The usual case: answer at once, without the pending queue.
        if (connection) {
            connection->output.insert(connection->output.end(), reply.bytes.begin(), reply.bytes.end());
            Flush(connectionId, *connection);
        } else {
            ::sendto(udpFd_, reply.bytes.data(), reply.bytes.size(), MSG_DONTWAIT,
                     reinterpret_cast<const sockaddr*>(peer), peerLength);
        }
        return;
    }
    Pending base;
    base.connection = connectionId;
    if (peer) {
        base.peer = *peer;
        base.peerLength = peerLength;
    }

    if (reply.closeConnection) {
        if (connectionId == 0) return;  // a datagram is simply not answered
        base.closeAfter = true;
        pending_.emplace(due, base);
        connection->lastDue = due;
        RunDuePending();
        return;
    }
    const std::size_t segment =
        connectionId != 0 && reply.segmentBytes > 0 ? reply.segmentBytes : reply.bytes.size();
    std::size_t done = 0;
    do {
        Pending piece = base;
        const std::size_t count = std::min(segment, reply.bytes.size() - done);
        piece.bytes.assign(reply.bytes.begin() + static_cast<std::ptrdiff_t>(done),
                           reply.bytes.begin() + static_cast<std::ptrdiff_t>(done + count));
        pending_.emplace(due, std::move(piece));
        if (connection) connection->lastDue = due;
        done += count;
        due += std::chrono::milliseconds(reply.segmentGapMs);
    } while (done < reply.bytes.size());
    RunDuePending();
}

void DeviceSimulator::Server::RunDuePending() {
    const auto now = SteadyClock::now();
    while (!pending_.empty() && pending_.begin()->first <= now) {
        Pending pending = std::move(pending_.begin()->second);
        pending_.erase(pending_.begin());
        if (pending.connection == 0) {
            ::sendto(udpFd_, pending.bytes.data(), pending.bytes.size(), MSG_DONTWAIT,
                     reinterpret_cast<const sockaddr*>(&pending.peer), pending.peerLength);
            continue;
        }
        const auto it = connections_.find(pending.connection);
        if (it == connections_.end()) continue;
        Connection& connection = it->second;
        connection.output.insert(connection.output.end(), pending.bytes.begin(), pending.bytes.end());
        if (pending.closeAfter) connection.closeWhenFlushed = true;
        Flush(it->first, connection);
    }
}

void DeviceSimulator::Server::Flush(std::uint64_t id, Connection& connection) {
    std::size_t sent = 0;
    while (sent < connection.output.size()) {
        const ssize_t n = ::send(connection.fd, connection.output.data() + sent,
                                 connection.output.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;  // the rest on POLLOUT
        connection.output.clear();  // the peer is gone; its input will tell
        sent = 0;
        break;
    }
    connection.output.erase(connection.output.begin(), connection.output.begin() + static_cast<std::ptrdiff_t>(sent));
    if (connection.output.empty() && connection.closeWhenFlushed) CloseConnection(id);
}

void DeviceSimulator::Server::CloseConnection(std::uint64_t id) {
    const auto it = connections_.find(id);
    if (it == connections_.end()) return;
    ::close(it->second.fd);
    connections_.erase(it);
    --open;
    for (auto p = pending_.begin(); p != pending_.end();) {
        p = p->second.connection == id ? pending_.erase(p) : std::next(p);
    }
}

void DeviceSimulator::Server::CloseEveryConnection() {
    while (!connections_.empty()) CloseConnection(connections_.begin()->first);
    std::lock_guard lock(closeAllMutex_);
    ++closeAllGeneration_;
    closeAllDone_.notify_all();
}

// ---------------------------------------------------------------------------------------------
// The simulator's server-side functions

DeviceSimulator::DeviceSimulator() = default;

DeviceSimulator::~DeviceSimulator() { Stop(); }

bool DeviceSimulator::Start(const SimulatorOptions& options) {
    if (server_) {
        std::lock_guard lock(mutex_);
        errorText_ = "the simulator already runs";
        return false;
    }
    auto server = std::make_unique<Server>(*this);
    std::string error;
    if (!server->Start(options, &error)) {
        server.reset();
        std::lock_guard lock(mutex_);
        errorText_ = error;
        return false;
    }
    server_ = std::move(server);
    return true;
}

void DeviceSimulator::Stop() {
    if (server_) server_->Stop();
    server_.reset();
}

bool DeviceSimulator::IsRunning() const { return server_ != nullptr; }
std::uint16_t DeviceSimulator::TcpPort() const { return server_ ? server_->tcpPort : 0; }
std::uint16_t DeviceSimulator::UdpPort() const { return server_ ? server_->udpPort : 0; }

std::string DeviceSimulator::ErrorText() const {
    std::lock_guard lock(mutex_);
    return errorText_;
}

std::size_t DeviceSimulator::AcceptedConnections() const { return server_ ? server_->accepted.load() : 0; }
std::size_t DeviceSimulator::OpenConnections() const { return server_ ? server_->open.load() : 0; }

void DeviceSimulator::CloseAllConnections() {
    if (server_) server_->CloseAllConnections();
}

}  // namespace devsim
