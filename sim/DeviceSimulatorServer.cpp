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

// Owned by DeviceSimulator through m_server, it feeds each whole request packet it receives to the
// owner's HandleRequest and turns the returned Reply into an immediate send, queued pending pieces
// or a closed connection. Start and Stop run on the owning thread; the private functions run on
// the thread that Start creates.
class DeviceSimulator::Server {
public:
    explicit Server(DeviceSimulator& owner) : m_owner(owner) {}
    // Stop also cleans up a Start that failed part-way: sockets already bound are closed, and a
    // thread that was never started is not joined.
    ~Server() { Stop(); }

    bool Start(const SimulatorOptions& options, std::string* error);
    void Stop();
    void CloseAllConnections();

    // Set once by Start before the thread exists and only read afterwards.
    std::uint16_t tcpPort = 0;
    std::uint16_t udpPort = 0;
    // Read by AcceptedConnections and OpenConnections without the simulator lock; Stop resets open
    // to 0.
    std::atomic<std::size_t> accepted{0};
    std::atomic<std::size_t> open{0};

private:
    // input keeps received bytes until a whole request packet is there. output keeps reply bytes
    // that send has not taken yet. lastDue is the latest due time scheduled on this connection, so
    // a later reply cannot overtake an earlier delayed one.
    struct Connection {
        int fd = -1;
        std::vector<std::uint8_t> input;
        std::vector<std::uint8_t> output;
        // Set by a pending close piece; Flush closes the connection once output is empty.
        bool closeWhenFlushed = false;
        SteadyClock::time_point lastDue{};
    };
    // A reply piece waiting in m_pending for its due time. Connection ids start at 1, so 0 can
    // mark a datagram, which is then sent to peer.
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

    DeviceSimulator& m_owner;
    int m_listenFd = -1;
    int m_udpFd = -1;
    // An eventfd, polled first; Stop and CloseAllConnections write to it to break poll out of its
    // wait.
    int m_wakeFd = -1;
    std::thread m_thread;
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_closeAllWanted{false};
    std::mutex m_closeAllMutex;
    std::condition_variable m_closeAllDone;
    // Counts finished CloseEveryConnection runs, so a waiting caller can tell that a run began
    // after its request.
    std::uint64_t m_closeAllGeneration = 0;  // guarded by m_closeAllMutex

    // Touched by the server thread only.
    std::map<std::uint64_t, Connection> m_connections;
    std::uint64_t m_nextConnectionId = 1;
    // Ordered by due time. A multimap keeps equal keys in insertion order, so pieces with the same
    // due time go out in the order they were scheduled.
    std::multimap<SteadyClock::time_point, Pending> m_pending;
};

namespace {

// A bound socket of the type on address:port, or -1 with the reason in error.
int BindSocket(int type, const std::string& address, std::uint16_t port, std::uint16_t* boundPort,
               std::string* error) {
    sockaddr_in in{};
    in.sin_family = AF_INET;
    // With port 0 the system picks the port; getsockname reads it back below.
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
    // SO_REUSEADDR lets the listener bind a port while old connections on it still linger in
    // TIME_WAIT.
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

// Binds TCP, then UDP, then creates the wake eventfd, as the options ask. On failure it returns
// false and leaves whatever is already open for Stop to close.
bool DeviceSimulator::Server::Start(const SimulatorOptions& options, std::string* error) {
    if (options.tcp) {
        m_listenFd = BindSocket(SOCK_STREAM, options.bindAddress, options.tcpPort, &tcpPort, error);
        if (m_listenFd < 0) return false;
    }
    if (options.udp) {
        m_udpFd = BindSocket(SOCK_DGRAM, options.bindAddress, options.udpPort, &udpPort, error);
        if (m_udpFd < 0) return false;
    }
    m_wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_wakeFd < 0) {
        *error = std::string("eventfd: ") + std::strerror(errno);
        return false;
    }
    // The thread starts last, so Run sees every descriptor already set.
    m_thread = std::thread([this] { Run(); });
    return true;
}

// The flag is set before the wake write, so Run sees it once poll returns. Only after the join may
// this thread touch m_connections and m_pending, which until then belong to the server thread.
void DeviceSimulator::Server::Stop() {
    m_stopping = true;
    if (m_wakeFd >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] auto n = ::write(m_wakeFd, &one, sizeof one);
    }
    {
        // Notifying under the mutex means a waiter either checks its predicate after m_stopping is
        // set or is already waiting when the notify comes.
        std::lock_guard lock(m_closeAllMutex);
        m_closeAllDone.notify_all();
    }
    if (m_thread.joinable()) m_thread.join();
    for (auto& [id, connection] : m_connections) ::close(connection.fd);
    m_connections.clear();
    m_pending.clear();
    // The connections were closed here without CloseConnection, so the count is reset directly.
    open = 0;
    for (int* fd : {&m_listenFd, &m_udpFd, &m_wakeFd}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
}

// From another thread it sets the flag, wakes poll and blocks until a close run finishes or the
// server stops. For example, generation 3 on entry gives target 4.
void DeviceSimulator::Server::CloseAllConnections() {
    // On the server thread, for instance from a hook, waiting would never end, because only this
    // thread performs the close. So it only sets the flag, which Run checks at the top of its next
    // pass.
    if (std::this_thread::get_id() == m_thread.get_id()) {
        // From a hook: takes effect once the request being served is done.
        m_closeAllWanted = true;
        return;
    }
    std::unique_lock lock(m_closeAllMutex);
    const std::uint64_t target = m_closeAllGeneration + 1;
    m_closeAllWanted = true;
    const std::uint64_t one = 1;
    [[maybe_unused]] auto n = ::write(m_wakeFd, &one, sizeof one);
    m_closeAllDone.wait(lock, [&] { return m_closeAllGeneration >= target || m_stopping; });
}

// Each pass rebuilds the poll set: the wake fd, then the listener and UDP socket, then one entry
// per connection, with ids parallel to those entries. The timeout runs to the earliest pending
// piece (0 if it is already due, at most 60 s), or is infinite when nothing is pending.
void DeviceSimulator::Server::Run() {
    std::vector<pollfd> fds;
    std::vector<std::uint64_t> ids;
    while (!m_stopping) {
        if (m_closeAllWanted.exchange(false)) CloseEveryConnection();

        fds.clear();
        ids.clear();
        fds.push_back({m_wakeFd, POLLIN, 0});
        if (m_listenFd >= 0) fds.push_back({m_listenFd, POLLIN, 0});
        if (m_udpFd >= 0) fds.push_back({m_udpFd, POLLIN, 0});
        const std::size_t firstConnection = fds.size();
        for (auto& [id, connection] : m_connections) {
            // POLLOUT is asked for only while output holds bytes; otherwise every writable socket
            // would end the poll at once.
            const short events = static_cast<short>(POLLIN | (connection.output.empty() ? 0 : POLLOUT));
            fds.push_back({connection.fd, events, 0});
            ids.push_back(id);
        }
        int timeoutMs = -1;
        if (!m_pending.empty()) {
            const auto wait = m_pending.begin()->first - SteadyClock::now();
            // Rounding up keeps poll from returning before the piece is due; 2.3 ms left gives 3.
            const auto ms = std::chrono::ceil<std::chrono::milliseconds>(wait).count();
            timeoutMs = static_cast<int>(std::clamp<long long>(ms, 0, 60000));
        }
        const int ready = ::poll(fds.data(), fds.size(), timeoutMs);
        // EINTR just starts a new pass; any other poll error ends the thread.
        if (ready < 0 && errno != EINTR) break;
        if (m_stopping) break;

        if (fds[0].revents) {
            std::uint64_t count;
            // Reading the eventfd resets its counter, so it stops reporting ready.
            [[maybe_unused]] auto n = ::read(m_wakeFd, &count, sizeof count);
        }
        for (std::size_t i = 1; i < firstConnection; ++i) {
            if (!fds[i].revents) continue;
            if (fds[i].fd == m_listenFd) Accept();
            if (fds[i].fd == m_udpFd) ReceiveDatagrams();
        }
        for (std::size_t i = firstConnection; i < fds.size(); ++i) {
            if (!fds[i].revents) continue;
            // Looked up by id, because handling an earlier entry in this pass may have closed this
            // connection.
            auto it = m_connections.find(ids[i - firstConnection]);
            if (it == m_connections.end()) continue;
            if (fds[i].revents & POLLOUT) Flush(it->first, it->second);
            // Flush may have closed the connection through closeWhenFlushed, so the id is looked
            // up again.
            it = m_connections.find(ids[i - firstConnection]);
            // POLLERR and POLLHUP also lead to ReceiveStream, whose recv then returns 0 or an
            // error and closes the connection.
            if (it != m_connections.end() && (fds[i].revents & (POLLIN | POLLERR | POLLHUP))) {
                ReceiveStream(it->first, it->second);
            }
        }
        RunDuePending();
    }
}

// Takes every waiting connection until accept4 fails on the nonblocking listener. Ids come from a
// counter and are not reused.
void DeviceSimulator::Server::Accept() {
    for (;;) {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        Connection connection;
        connection.fd = fd;
        m_connections.emplace(m_nextConnectionId++, std::move(connection));
        ++accepted;
        ++open;
    }
}

// Each datagram is handled as one whole request packet, and its reply is scheduled to the sender's
// address. The loop ends when recvfrom finds nothing more queued.
void DeviceSimulator::Server::ReceiveDatagrams() {
    std::vector<std::uint8_t> buffer(65536);
    for (;;) {
        sockaddr_storage peer{};
        socklen_t peerLength = sizeof peer;
        const ssize_t n = ::recvfrom(m_udpFd, buffer.data(), buffer.size(), 0,
                                     reinterpret_cast<sockaddr*>(&peer), &peerLength);
        if (n < 0) return;
        const Reply reply = m_owner.HandleRequest(
            std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(n)), Transport::Udp);
        Schedule(reply, 0, &peer, peerLength);
    }
}

// A chunk shorter than the buffer is taken as the end of the queued bytes. recv returning 0, or
// failing with a hard error, closes the connection and drops its unserved input.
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
    // Packets are cut from the buffered bytes. With 30 bytes buffered and a first packet needing
    // 24, one packet is served and used becomes 24. The 6 bytes left are under 16, so
    // RequestPacketLength gives 0 and they wait for more input.
    for (;;) {
        const std::span<const std::uint8_t> rest(connection.input.data() + used, connection.input.size() - used);
        const std::size_t length = DeviceSimulator::RequestPacketLength(rest);
        if (length == 0 || rest.size() < length) break;
        const Reply reply = m_owner.HandleRequest(rest.first(length), Transport::Tcp);
        used += length;
        Schedule(reply, id, nullptr, 0);
        // Schedule can close this connection, leaving the connection reference dangling, so the
        // function returns without touching it.
        if (m_connections.find(id) == m_connections.end()) return;  // closed by the reply
    }
    connection.input.erase(connection.input.begin(), connection.input.begin() + static_cast<std::ptrdiff_t>(used));
}

void DeviceSimulator::Server::Schedule(const Reply& reply, std::uint64_t connectionId,
                                       const sockaddr_storage* peer, socklen_t peerLength) {
    // A swallowed request sends nothing and leaves lastDue unchanged.
    if (reply.noReply && !reply.closeConnection) return;
    // Pieces already due go out first, so an immediate reply cannot overtake them.
    RunDuePending();  // whatever is due goes out before this reply
    const auto now = SteadyClock::now();
    auto due = now + std::chrono::milliseconds(reply.delayMs);
    Connection* connection = nullptr;
    if (connectionId != 0) {
        const auto it = m_connections.find(connectionId);
        if (it == m_connections.end()) return;
        connection = &it->second;
        // A reply delayed 50 ms followed by an undelayed one gives both the same due time, so the
        // second queues behind the first.
        due = std::max(due, connection->lastDue);  // a stream keeps its replies in order
    }
    if (due <= now && reply.segmentBytes == 0 && !reply.closeConnection) {
        // The usual case: answer at once, without the pending queue.
        if (connection) {
            connection->output.insert(connection->output.end(), reply.bytes.begin(), reply.bytes.end());
            Flush(connectionId, *connection);
        } else {
            ::sendto(m_udpFd, reply.bytes.data(), reply.bytes.size(), MSG_DONTWAIT,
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

    // A close goes into the queue as an empty piece, so replies due earlier on the connection are
    // flushed before it closes.
    if (reply.closeConnection) {
        if (connectionId == 0) return;  // a datagram is simply not answered
        base.closeAfter = true;
        m_pending.emplace(due, base);
        connection->lastDue = due;
        RunDuePending();
        return;
    }
    // UDP ignores segmentBytes. A 12-byte TCP reply with segmentBytes 5 and a 1 ms gap gives
    // pieces of 5, 5 and 2 bytes, due at t, t+1 ms and t+2 ms.
    const std::size_t segment =
        connectionId != 0 && reply.segmentBytes > 0 ? reply.segmentBytes : reply.bytes.size();
    std::size_t done = 0;
    // do-while, so an empty reply still queues one empty piece.
    do {
        Pending piece = base;
        const std::size_t count = std::min(segment, reply.bytes.size() - done);
        piece.bytes.assign(reply.bytes.begin() + static_cast<std::ptrdiff_t>(done),
                           reply.bytes.begin() + static_cast<std::ptrdiff_t>(done + count));
        m_pending.emplace(due, std::move(piece));
        if (connection) connection->lastDue = due;
        done += count;
        due += std::chrono::milliseconds(reply.segmentGapMs);
    } while (done < reply.bytes.size());
    RunDuePending();
}

// Sends each piece whose time has come, earliest first. Pieces for a connection that is gone are
// dropped, and datagram send results are ignored.
void DeviceSimulator::Server::RunDuePending() {
    const auto now = SteadyClock::now();
    while (!m_pending.empty() && m_pending.begin()->first <= now) {
        Pending pending = std::move(m_pending.begin()->second);
        m_pending.erase(m_pending.begin());
        if (pending.connection == 0) {
            ::sendto(m_udpFd, pending.bytes.data(), pending.bytes.size(), MSG_DONTWAIT,
                     reinterpret_cast<const sockaddr*>(&pending.peer), pending.peerLength);
            continue;
        }
        const auto it = m_connections.find(pending.connection);
        if (it == m_connections.end()) continue;
        Connection& connection = it->second;
        connection.output.insert(connection.output.end(), pending.bytes.begin(), pending.bytes.end());
        if (pending.closeAfter) connection.closeWhenFlushed = true;
        Flush(it->first, connection);
    }
}

// Sends as much output as the socket takes and leaves the rest for POLLOUT in Run. MSG_NOSIGNAL
// stops a closed peer from raising SIGPIPE.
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
        // On a hard error the output is dropped. The connection closes when recv reports its end,
        // or at once below if closeWhenFlushed is set.
        connection.output.clear();  // the peer is gone; its input will tell
        sent = 0;
        break;
    }
    connection.output.erase(connection.output.begin(), connection.output.begin() + static_cast<std::ptrdiff_t>(sent));
    // After a close here the connection reference is invalid; callers look the id up again.
    if (connection.output.empty() && connection.closeWhenFlushed) CloseConnection(id);
}

// Unknown ids are ignored. Pending pieces for the id are erased too, so nothing waits for a
// connection that no longer exists.
void DeviceSimulator::Server::CloseConnection(std::uint64_t id) {
    const auto it = m_connections.find(id);
    if (it == m_connections.end()) return;
    ::close(it->second.fd);
    m_connections.erase(it);
    --open;
    for (auto p = m_pending.begin(); p != m_pending.end();) {
        p = p->second.connection == id ? m_pending.erase(p) : std::next(p);
    }
}

// The generation is bumped under the mutex only after every connection is closed, and then waiters
// in CloseAllConnections are woken.
void DeviceSimulator::Server::CloseEveryConnection() {
    while (!m_connections.empty()) CloseConnection(m_connections.begin()->first);
    std::lock_guard lock(m_closeAllMutex);
    ++m_closeAllGeneration;
    m_closeAllDone.notify_all();
}

// ---------------------------------------------------------------------------------------------
// The simulator's server-side functions

DeviceSimulator::DeviceSimulator() = default;

// Stopping first ensures the server thread never runs HandleRequest on a destroyed simulator.
DeviceSimulator::~DeviceSimulator() { Stop(); }

// Error text is written under m_mutex because ErrorText may be read from other threads. m_server
// is set only on success, so IsRunning stays false after a failed Start.
bool DeviceSimulator::Start(const SimulatorOptions& options) {
    if (m_server) {
        std::lock_guard lock(m_mutex);
        m_errorText = "the simulator already runs";
        return false;
    }
    auto server = std::make_unique<Server>(*this);
    std::string error;
    if (!server->Start(options, &error)) {
        // Destroying the half-started server closes any sockets it bound.
        server.reset();
        std::lock_guard lock(m_mutex);
        m_errorText = error;
        return false;
    }
    m_server = std::move(server);
    return true;
}

// The memory map, the log and the request count live in DeviceSimulator and survive. The
// connection counters and ports go with the server. Calling it when not running does nothing.
void DeviceSimulator::Stop() {
    if (m_server) m_server->Stop();
    m_server.reset();
}

bool DeviceSimulator::IsRunning() const { return m_server != nullptr; }
// Both ports are 0 when the simulator is not running.
std::uint16_t DeviceSimulator::TcpPort() const { return m_server ? m_server->tcpPort : 0; }
std::uint16_t DeviceSimulator::UdpPort() const { return m_server ? m_server->udpPort : 0; }

std::string DeviceSimulator::ErrorText() const {
    std::lock_guard lock(m_mutex);
    return m_errorText;
}

// 0 when not running, since the counters live in the server.
std::size_t DeviceSimulator::AcceptedConnections() const { return m_server ? m_server->accepted.load() : 0; }
std::size_t DeviceSimulator::OpenConnections() const { return m_server ? m_server->open.load() : 0; }

void DeviceSimulator::CloseAllConnections() {
    if (m_server) m_server->CloseAllConnections();
}

}  // namespace devsim
