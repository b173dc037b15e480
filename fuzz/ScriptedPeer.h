#pragma once
// A device on loopback TCP and UDP whose answers come from a callback: each whole request
// packet (framed as the simulator frames them) is handed to the responder, whose bytes go back
// as they are, on the connection or to the datagram's sender. No answer on TCP closes the
// connection, so that a client waiting for more learns at once that none will come.
//
// One thread serves both sockets. Quiesce, called once the client is gone, drops whatever of its
// traffic is still queued, so that the next client meets a peer with nothing left over.

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

namespace fuzzsupport {

class ScriptedPeer {
public:
    using Responder = std::function<std::optional<std::vector<std::uint8_t>>(std::span<const std::uint8_t> request)>;

    ScriptedPeer();
    ~ScriptedPeer();
    ScriptedPeer(const ScriptedPeer&) = delete;
    ScriptedPeer& operator=(const ScriptedPeer&) = delete;

    bool IsRunning() const { return m_thread.joinable(); }
    std::uint16_t TcpPort() const { return m_tcpPort; }
    std::uint16_t UdpPort() const { return m_udpPort; }

    // The responder of the requests that follow; runs on the peer's thread.
    void SetResponder(Responder responder);
    // Closes every connection and drops queued datagrams; returns once done.
    void Quiesce();

private:
    void Serve();
    void ServeConnection(std::size_t index);
    void Wake(std::uint8_t command);

    int m_listenFd = -1;
    int m_udpFd = -1;
    int m_wake[2] = {-1, -1};
    int m_done[2] = {-1, -1};
    std::uint16_t m_tcpPort = 0;
    std::uint16_t m_udpPort = 0;
    struct Connection {
        int fd;
        std::vector<std::uint8_t> pending;
    };
    std::vector<Connection> m_connections;  // the peer thread's own
    std::mutex m_mutex;                     // guards m_responder
    Responder m_responder;
    std::thread m_thread;
};

}  // namespace fuzzsupport
