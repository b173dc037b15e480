/*
 * Runs a background thread that answers loopback TCP connections and UDP datagrams by handing each
 * request to the responder and sending back whatever bytes it returns. The constructor binds both
 * sockets to ports the kernel picks and opens two pipes. The wake pipe carries one-byte commands
 * into the thread's poll loop. The done pipe carries the acknowledgement that lets Quiesce block
 * until the thread has discarded queued traffic. Connection state belongs to the serving thread
 * alone, and the responder is the only member both threads touch, always under the mutex.
 */
#include "fuzz/ScriptedPeer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "sim/DeviceSimulator.h"

namespace fuzzsupport {

namespace {

constexpr std::uint8_t kQuiesce = 'q';
constexpr std::uint8_t kStop = 's';

// Binds to loopback with port 0, so the kernel chooses a free port, then reads that port back with
// getsockname into port. On any failure the socket is closed, -1 is returned and port is left as
// it was.
int BoundSocket(int type, std::uint16_t& port) {
    const int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        (type == SOCK_STREAM && ::listen(fd, 16) != 0) ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

void SendAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        // A zero-byte send, or any error other than an interruption, drops the rest of the answer
        // without reporting it.
        if (n <= 0) return;
        sent += static_cast<std::size_t>(n);
    }
}

}  // namespace

ScriptedPeer::ScriptedPeer() {
    m_listenFd = BoundSocket(SOCK_STREAM, m_tcpPort);
    m_udpFd = BoundSocket(SOCK_DGRAM, m_udpPort);
    // The thread starts only when both sockets and both pipes exist. Otherwise IsRunning stays
    // false, and the destructor closes whatever did open.
    if (m_listenFd < 0 || m_udpFd < 0 || ::pipe2(m_wake, O_CLOEXEC) != 0 || ::pipe2(m_done, O_CLOEXEC) != 0) return;
    m_thread = std::thread([this] { Serve(); });
}

ScriptedPeer::~ScriptedPeer() {
    if (m_thread.joinable()) {
        // The stop command ends Serve's loop so that join can return. The descriptors are closed
        // only afterwards, because the thread is still polling them until then.
        Wake(kStop);
        m_thread.join();
    }
    for (int fd : {m_listenFd, m_udpFd, m_wake[0], m_wake[1], m_done[0], m_done[1]})
        if (fd >= 0) ::close(fd);
}

void ScriptedPeer::SetResponder(Responder responder) {
    std::lock_guard lock(m_mutex);
    m_responder = std::move(responder);
}

void ScriptedPeer::Quiesce() {
    if (!m_thread.joinable()) return;
    Wake(kQuiesce);
    std::uint8_t ack = 0;
    // Blocks until Serve writes its one-byte acknowledgement. On return every connection is closed
    // and no datagram is left queued.
    while (::read(m_done[0], &ack, 1) < 0 && errno == EINTR) {
    }
}

void ScriptedPeer::Wake(std::uint8_t command) {
    while (::write(m_wake[1], &command, 1) < 0 && errno == EINTR) {
    }
}

void ScriptedPeer::Serve() {
    std::vector<std::uint8_t> buffer(65536);
    for (;;) {
        std::vector<pollfd> fds = {{m_wake[0], POLLIN, 0}, {m_listenFd, POLLIN, 0}, {m_udpFd, POLLIN, 0}};
        for (const Connection& c : m_connections) fds.push_back({c.fd, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[0].revents & POLLIN) {
            std::uint8_t command = 0;
            // A failed read on the wake pipe stops the thread just as the stop command does. Any
            // other command byte quiesces.
            if (::read(m_wake[0], &command, 1) != 1 || command == kStop) break;
            for (const Connection& c : m_connections) ::close(c.fd);
            m_connections.clear();
            // Reads with MSG_DONTWAIT until recv fails with nothing left, so no stale request from
            // the previous client is ever answered.
            while (::recv(m_udpFd, buffer.data(), buffer.size(), MSG_DONTWAIT) >= 0) {
            }
            const std::uint8_t ack = 1;
            while (::write(m_done[1], &ack, 1) < 0 && errno == EINTR) {
            }
            continue;
        }
        if (fds[1].revents & POLLIN) {
            const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) m_connections.push_back({fd, {}});
        }
        if (fds[2].revents & POLLIN) {
            sockaddr_in from{};
            socklen_t length = sizeof from;
            const ssize_t n = ::recvfrom(m_udpFd, buffer.data(), buffer.size(), MSG_DONTWAIT,
                                         reinterpret_cast<sockaddr*>(&from), &length);
            if (n > 0) {
                std::optional<std::vector<std::uint8_t>> answer;
                {
                    std::lock_guard lock(m_mutex);
                    if (m_responder) answer = m_responder(std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(n)));
                }
                if (answer)
                    ::sendto(m_udpFd, answer->data(), answer->size(), 0, reinterpret_cast<sockaddr*>(&from), length);
            }
        }
        // Connections polled this round: fds[3 + i] is m_connections[i] as it was before accept.
        for (std::size_t i = fds.size() - 3; i-- > 0;) {
            // Walking from the highest index down keeps the lower indexes valid when
            // ServeConnection erases an entry. A connection accepted in this round sits after the
            // polled ones and is not visited until the next poll.
            if (fds[3 + i].revents & (POLLIN | POLLHUP | POLLERR)) ServeConnection(i);
        }
    }
    for (const Connection& c : m_connections) ::close(c.fd);
    m_connections.clear();
}

void ScriptedPeer::ServeConnection(std::size_t index) {
    Connection& c = m_connections[index];
    std::uint8_t chunk[4096];
    const ssize_t n = ::recv(c.fd, chunk, sizeof chunk, MSG_DONTWAIT);
    // EAGAIN and EINTR leave the connection open with no new bytes. A return of 0 means the client
    // closed its end.
    bool close = n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR);
    if (n > 0) c.pending.insert(c.pending.end(), chunk, chunk + n);
    while (!close) {
        const std::size_t need = devsim::DeviceSimulator::RequestPacketLength(c.pending);
        // A need of 0, or fewer pending bytes than need, leaves the bytes waiting for more input.
        // For example, 10 pending bytes with a need of 12 wait for two more to arrive.
        if (need == 0 || c.pending.size() < need) break;
        std::optional<std::vector<std::uint8_t>> answer;
        {
            std::lock_guard lock(m_mutex);
            if (m_responder) answer = m_responder(std::span<const std::uint8_t>(c.pending.data(), need));
        }
        c.pending.erase(c.pending.begin(), c.pending.begin() + static_cast<std::ptrdiff_t>(need));
        if (!answer) {
            close = true;
            break;
        }
        SendAll(c.fd, *answer);
    }
    if (close) {
        ::close(c.fd);
        m_connections.erase(m_connections.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

}  // namespace fuzzsupport
