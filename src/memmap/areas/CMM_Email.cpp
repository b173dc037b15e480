/*
 * Declares the e-mail settings as six read-write fields at fixed addresses; the port, sender,
 * subject and time-out also carry the defaults that a cleared object takes.
 */
#include "memmap/areas/CMM_Email.h"

// Stops the build if the default sender no longer fits the 50-byte text field.
static_assert(std::char_traits<char>::length(CMM_Email::kDefaultSender) <= CMM_Email::kTextBytes);

void CMM_Email::Layout(MMFields& f) {
    f.Dword(kServerAddress, "Server IP Address", server, mm::Rw | mm::Ip4);
    f.Long(kPortAddress, "Port Number", port, mm::Rw, kDefaultPort);
    f.String(kToAddress, kTextBytes, "TO: E-mail Address", to);
    f.String(kFromAddress, kTextBytes, "FROM: E-mail Address", from, mm::Rw, kDefaultSender);
    f.String(kSubjectAddress, kTextBytes, "RE: E-mail Subject", subject, mm::Rw, kDefaultSubject);
    f.Long(kTimeoutAddress, "Timeout (milliseconds)", timeout, mm::Rw, kDefaultTimeoutMs);
}
