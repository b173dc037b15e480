/*
 * Runs a DHCP/BootP server on one chosen interface with a single worker thread. Start checks the
 * settings, opens the socket and starts Run, which polls the socket, the stop event and the
 * command event. Datagrams from the served interface go to TlvDhcpRequestHandler, which replies
 * through SendReply and reports through m_report. The owner's thread only queues commands, which
 * the worker runs in order: an answer through the handler, or StoreSettings writing a unit's
 * network settings over UDP. Stop joins the worker before the socket and handler are released.
 */
#include "tools/engine/TlvDhcpBootpServer.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "memmap/client/TlvUdpMemMapWriter.h"
#include "platform/Clock.h"
#include "tools/engine/Ipv4Interfaces.h"
#include "tools/engine/TlvDhcpRequestHandler.h"

namespace {

// The wait when an event has no handle to poll (its setting is then seen at the next slice).
constexpr int kFallbackSliceMs = 100;

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

const char* const TlvDhcpBootpServer::kServerNeededText =
    "For Korelix to assign IP Addresses, it must act as a DHCP/BootP server.";

// The second sentence depends on the error: EADDRINUSE names another server, EACCES or EPERM a
// missing privilege, and anything else gets the system's text. For example, EADDRINUSE with port
// 67 gives the first sentence, CR LF, then the line about another server.
std::string TlvDhcpBootpServer::PortFailureText(int error, std::uint16_t port) {
    const std::string first = kServerNeededText;
    const std::string portText = "UDP port " + std::to_string(port);
    if (error == EADDRINUSE)
        return first + "\r\nAnother application is already acting as a DHCP/BootP server on this computer.";
    if (error == EACCES || error == EPERM)
        return first + "\r\nThis program is not allowed to listen on " + portText +
               ". Run it as root, give the program file the capability to use that port "
               "(setcap cap_net_bind_service=+ep on the program file), or set "
               "net.ipv4.ip_unprivileged_port_start to " + std::to_string(port) + " or lower.";
    return first + "\r\n" + portText + " could not be opened: " + std::generic_category().message(error) + ".";
}

// m_clock is initialised after m_settings because of declaration order, so it reads the moved-in
// copy rather than the parameter.
TlvDhcpBootpServer::TlvDhcpBootpServer(ReportCallback report, TlvDhcpServerSettings settings)
    : m_report(std::move(report)),
      m_settings(std::move(settings)),
      m_clock(m_settings.clock ? *m_settings.clock : platform::RealClock()) {}

TlvDhcpBootpServer::~TlvDhcpBootpServer() { Stop(); }

bool TlvDhcpBootpServer::Initialize() {
    m_initialized = true;
    return true;
}

// Settings are checked before the socket is opened, so a failed check leaves nothing to close; the
// handler exists before the thread starts, because Run uses it at once.
bool TlvDhcpBootpServer::Start(std::string* reason) {
    std::string why;
    if (m_running) return true;
    if (!m_initialized) {
        why = "The DHCP/BootP server was not initialized.";
    } else if (CheckSettings(why) && OpenSocket(why)) {
        m_handler = std::make_unique<TlvDhcpRequestHandler>(
            m_prefix, m_serverAddress, m_clock,
            [this](std::span<const std::uint8_t> packet, CIpv4Address directed) { return SendReply(packet, directed); },
            [this](const TlvDhcpUnitRecord& record) { m_report(record); });
        // Cleared so that a stop set earlier does not end the new worker at once.
        m_stop.Reset();
        try {
            // std::thread throws std::system_error when no thread can be started; the socket and
            // handler are then released and m_running stays false.
            m_worker = std::thread([this] { Run(); });
            m_running = true;
            return true;
        } catch (const std::system_error&) {
            CloseSocket();
            m_handler.reset();
            why = std::string(kServerNeededText) + "\r\nThe server's worker thread could not be started.";
        }
    }
    if (reason) *reason = why;
    return false;
}

bool TlvDhcpBootpServer::CheckSettings(std::string& reason) {
    const auto prefix = TlvVendorMacPrefix::Parse(m_settings.vendorMacPrefix);
    if (!prefix) {
        const std::string& file = m_settings.settingsLocation;
        reason = "IP Addresses are given only to units whose MAC address begins with the vendor MAC prefix, and "
                 "that prefix is not set. Set \"Vendor MAC Prefix\" in the group \"Defaults\" of the settings" +
                 (file.empty() ? std::string() : " (" + file + ")") +
                 " to the first three bytes of the units' MAC addresses, as XX-XX-XX.";
        return false;
    }
    m_prefix = *prefix;
    const std::string& name = m_settings.interfaceName;
    if (name.empty()) {
        reason = "Choose the network interface on which units are to be given IP Addresses.";
        return false;
    }
    // if_nametoindex returns 0 for an unknown name; the index is later compared with each
    // datagram's arrival interface and used when sending.
    m_interfaceIndex = ::if_nametoindex(name.c_str());
    if (m_interfaceIndex == 0) {
        reason = "The network interface " + Quoted(name) + " does not exist.";
        return false;
    }
    // The first listed entry with the chosen name decides: if it is down the start fails,
    // otherwise its address becomes the server address.
    for (const Ipv4InterfaceInfo& info : ListIpv4Interfaces()) {
        if (info.name != name) continue;
        if (!info.up) {
            reason = "The network interface " + Quoted(name) + " is down.";
            return false;
        }
        m_serverAddress = info.address;
        return true;
    }
    reason = "The network interface " + Quoted(name) + " has no IPv4 address.";
    return false;
}

bool TlvDhcpBootpServer::OpenSocket(std::string& reason) {
    const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (s < 0) {
        reason = PortFailureText(errno, m_settings.serverPort);
        return false;
    }
    const int on = 1;
    // Binding to the device keeps other interfaces' requests out of the socket where the system
    // allows it; the interface index of every datagram is checked in any case.
    ::setsockopt(s, SOL_SOCKET, SO_BINDTODEVICE, m_settings.interfaceName.c_str(),
                 static_cast<socklen_t>(m_settings.interfaceName.size()));
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    local.sin_port = htons(m_settings.serverPort);
    socklen_t length = sizeof local;
    // IP_PKTINFO supplies each received datagram's arrival interface for ReceiveOne; getsockname
    // reads back the bound port, which differs from serverPort only when that is 0.
    if (::setsockopt(s, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0 ||
        ::setsockopt(s, IPPROTO_IP, IP_PKTINFO, &on, sizeof on) != 0 ||
        ::bind(s, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr*>(&local), &length) != 0) {
        // The text is built from errno before close, which could change errno.
        reason = PortFailureText(errno, m_settings.serverPort);
        ::close(s);
        return false;
    }
    m_socket = s;
    m_listeningPort = ntohs(local.sin_port);
    return true;
}

void TlvDhcpBootpServer::CloseSocket() {
    if (m_socket >= 0) ::close(m_socket);
    m_socket = -1;
    m_listeningPort = 0;
}

void TlvDhcpBootpServer::Stop() {
    if (!m_running) return;
    // The worker is joined before the socket is closed and the handler freed, since it uses both
    // until it returns; the stop event is then cleared so Start can run again.
    m_stop.Set();
    if (m_worker.joinable()) m_worker.join();
    CloseSocket();
    m_handler.reset();
    m_stop.Reset();
    m_running = false;
}

void TlvDhcpBootpServer::QueueAnswer(const TlvDhcpUnitRecord& record) {
    Queue({Command::Kind::Answer, record, 0});
}

void TlvDhcpBootpServer::QueueStoreSettings(const TlvDhcpUnitRecord& record, int replyTimeoutMs) {
    Queue({Command::Kind::StoreSettings, record, replyTimeoutMs});
}

void TlvDhcpBootpServer::Queue(Command command) {
    {
        std::lock_guard lock(m_queueMutex);
        m_queue.push_back(std::move(command));
    }
    // Set after the lock is released; the worker, woken through the event's handle, takes the
    // command in RunQueuedCommands.
    m_commandsQueued.Set();
}

void TlvDhcpBootpServer::Run() {
    // poll ignores entries with a negative descriptor, so an event without a handle is noticed
    // only through IsSet on a later pass.
    pollfd fds[3] = {{m_socket, POLLIN, 0}, {m_stop.WaitHandle(), POLLIN, 0}, {m_commandsQueued.WaitHandle(), POLLIN, 0}};
    // With both event handles the worker sleeps until something happens; without, it looks again
    // every slice.
    const int timeout = fds[1].fd >= 0 && fds[2].fd >= 0 ? -1 : kFallbackSliceMs;
    while (!m_stop.IsSet()) {
        // Commands run before each wait, so those queued before the worker started, or while it
        // was busy, don't wait for another event.
        RunQueuedCommands();
        if (m_stop.IsSet()) break;
        const int ready = ::poll(fds, 3, timeout);
        if (ready < 0) {
            if (errno != EINTR) platform::SleepMs(kFallbackSliceMs);  // never spin on a failing wait
            continue;
        }
        if (m_stop.IsSet()) break;
        if (fds[0].revents & POLLIN) ReceiveOne();
        if (fds[0].revents & POLLERR) {
            // A pending socket error would wake every wait; collecting it clears it.
            int error = 0;
            socklen_t length = sizeof error;
            ::getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &error, &length);
        }
    }
}

void TlvDhcpBootpServer::RunQueuedCommands() {
    // Cleared before the queue is emptied: a command queued meanwhile sets it again.
    m_commandsQueued.Reset();
    while (!m_stop.IsSet()) {
        Command command;
        {
            // The lock covers only the pop, so the owner can queue while a store runs, which may
            // wait up to its time-out for each reply.
            std::lock_guard lock(m_queueMutex);
            if (m_queue.empty()) return;
            command = std::move(m_queue.front());
            m_queue.pop_front();
        }
        if (command.kind == Command::Kind::Answer)
            m_handler->Answer(command.record);
        else
            StoreSettings(command.record, command.replyTimeoutMs);
    }
}

void TlvDhcpBootpServer::ReceiveOne() {
    char control[CMSG_SPACE(sizeof(in_pktinfo))];
    iovec io{m_receiveBuffer, sizeof m_receiveBuffer};
    msghdr message{};
    message.msg_iov = &io;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    // With MSG_TRUNC the full length of a datagram too long for the buffer comes back, so such a
    // datagram is recognised and dropped rather than read cut short.
    const ssize_t received = ::recvmsg(m_socket, &message, MSG_TRUNC | MSG_DONTWAIT);
    if (received < 0 || static_cast<std::size_t>(received) > sizeof m_receiveBuffer) return;
    bool fromServedInterface = false;
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level != IPPROTO_IP || c->cmsg_type != IP_PKTINFO) continue;
        in_pktinfo info;
        std::memcpy(&info, CMSG_DATA(c), sizeof info);
        // The last IP_PKTINFO message decides; a datagram without one counts as from another
        // interface and is dropped.
        fromServedInterface = info.ipi_ifindex > 0 && static_cast<unsigned>(info.ipi_ifindex) == m_interfaceIndex;
    }
    if (!fromServedInterface) return;
    m_handler->HandleDatagram({m_receiveBuffer, static_cast<std::size_t>(received)});
}

bool TlvDhcpBootpServer::SendReply(std::span<const std::uint8_t> packet, CIpv4Address directedBroadcast) {
    // The test path sends one unicast; otherwise the limited broadcast goes first, and the
    // directed broadcast is sent only if that succeeded, both to clientPort.
    if (m_settings.unicastReplyPort != 0)
        return SendTo(packet, m_settings.unicastReplyAddress.GetValue(), m_settings.unicastReplyPort);
    return SendTo(packet, INADDR_BROADCAST, m_settings.clientPort) &&
           SendTo(packet, directedBroadcast.GetValue(), m_settings.clientPort);
}

bool TlvDhcpBootpServer::SendTo(std::span<const std::uint8_t> packet, std::uint32_t address, std::uint16_t port) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(address);
    to.sin_port = htons(port);
    iovec io{const_cast<std::uint8_t*>(packet.data()), packet.size()};
    // Out of the served interface, from its address.
    char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
    msghdr message{};
    message.msg_name = &to;
    message.msg_namelen = sizeof to;
    message.msg_iov = &io;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* c = CMSG_FIRSTHDR(&message);
    c->cmsg_level = IPPROTO_IP;
    c->cmsg_type = IP_PKTINFO;
    c->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
    in_pktinfo info{};
    info.ipi_ifindex = static_cast<int>(m_interfaceIndex);
    // ipi_ifindex picks the outgoing interface and ipi_spec_dst the source address, so replies
    // leave by the served interface.
    info.ipi_spec_dst.s_addr = htonl(m_serverAddress.GetValue());
    std::memcpy(CMSG_DATA(c), &info, sizeof info);
    ssize_t sent;
    do {
        // MSG_NOSIGNAL keeps a failed send from raising SIGPIPE; a send interrupted by a signal is
        // tried again, and only a full-length send counts.
        sent = ::sendmsg(m_socket, &message, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    return sent == static_cast<ssize_t>(packet.size());
}

// record is a copy, so its state can be set for the report without touching the queued command.
void TlvDhcpBootpServer::StoreSettings(TlvDhcpUnitRecord record, int replyTimeoutMs) {
    // The server's stop event ends a reply wait at once, so Stop never waits for a silent unit.
    TlvUdpMemMapWriter writer(&m_stop);
    int result = writer.Open(record.ipAddress, m_settings.devicePort);
    // Each step runs only if all before it succeeded: power-up clear, the four addresses, then the
    // restart; Close follows only a successful Open.
    if (result == TlvUdpMemMapWriter::kOk) {
        writer.SetReplyTimeout(replyTimeoutMs);
        result = writer.SendPowerUpClear();
        if (result == TlvUdpMemMapWriter::kOk) result = writer.WriteIpAddress(record.ipAddress);
        if (result == TlvUdpMemMapWriter::kOk) result = writer.WriteSubnetMask(record.subnetMask);
        if (result == TlvUdpMemMapWriter::kOk) result = writer.WriteGateway(record.gateway);
        if (result == TlvUdpMemMapWriter::kOk) result = writer.WriteDnsServer(record.dnsServer);
        if (result == TlvUdpMemMapWriter::kOk) result = writer.SendRestart();
        writer.Close();
    }
    // kNoReply from any step gives TimedOut and any other failure Error; the report is made in
    // every case, on the worker thread.
    if (result == TlvUdpMemMapWriter::kOk)
        record.state = kDhcpStateIpAssigned;
    else
        record.state = result == TlvUdpMemMapWriter::kNoReply ? kDhcpStateTimedOut : kDhcpStateError;
    m_report(record);
}
