#!/usr/bin/python3
"""The FTP server of a simulated I/O unit, for the transfer engine's tests and benchmark.

It listens on 127.0.0.1 (or the loopback address of --bind) on a port the system picks and
prints "port <n>" as its first line.
The unit's RAM store is the FTP folder (--ram, sub-folders allowed); its flash store (--flash)
is not reachable over FTP. An upload of "commandfile" into the FTP folder runs the command it
holds and writes "commandfileresponse" as the controller chose.

Control channel: one command a line on standard input, each answered by "ok" (or "error ...")
on standard output. Events are lines of their own on standard output:
  command <line>            the unit ran a command file holding <line>
The commands:
  login <hex user> <hex password>   the unit's login ("-" for empty; empty user: anonymous)
  response <mode> [ms]              completed | error | error-completed | error-crlf | empty |
                                    huge | none | late <ms> | truncate | drop
  quota <bytes> | quota off         room of the RAM store; an upload beyond it is read to its end
                                    and refused with the full-store reply, leaving a file of size 0
  full-reply <code>                 the reply that refuses an upload for room (552 unless set)
  refuse-mid-file on|off            on: an upload beyond the quota is refused as soon as it goes
                                    beyond: the data connection is closed while the file still
                                    comes, then the full-store reply follows on the control
                                    connection
  drop-upload <hex name>            the next upload of that file loses its session (control and
                                    data connection closed, no reply) once its first bytes came
  cut-upload <hex name> <bytes>     once the next upload of that file has arrived, only its
                                    first <bytes> are left (a second program on the unit took
                                    the file while it came and put another in its place)
  mlsd on|off, size on|off          whether MLSD and SIZE are understood
  list on|off                       whether any listing works
  list-off-after-response           listings stop working once a response file is deleted
  mlsd-size on|off                  whether MLSD lines carry the size fact
  stall on|off                      uploads stop being read
  krn-restart on|off                a "Krn" command file makes the unit go down at once, without
                                    a response, as it restarts into the new firmware
  down                              sessions are dropped and logins refused
  up                                back, with both stores empty
  quit
"""

import argparse
import errno
import os
import shutil
import sys
import threading
import time

from pyftpdlib.authorizers import AuthenticationFailed, DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.log import logger
from pyftpdlib.servers import ThreadedFTPServer

COMMAND_FILE = "commandfile"
RESPONSE_FILE = "commandfileresponse"
COMMANDS = ("Save", "Clr", "Read", "Krn", "ModKrn", "IoKrn")


class State:
    def __init__(self, ram, flash):
        self.lock = threading.Lock()
        self.out_lock = threading.Lock()
        self.ram = ram
        self.flash = flash
        self.user = ""
        self.password = ""
        self.response = "completed"
        self.late_ms = 0
        self.quota = None
        self.full_reply = 552
        self.refuse_mid_file = False
        self.drop_upload = None
        self.cut_upload = None
        self.list_off_after_response = False
        self.mlsd = True
        self.list = True
        self.size = True
        self.mlsd_size = True
        self.down = False
        self.krn_restart = False
        self.stall = threading.Event()
        self.unstall = threading.Event()
        self.unstall.set()

    def emit(self, line):
        with self.out_lock:
            sys.stdout.write(line + "\n")
            sys.stdout.flush()


STATE = None


def clear_folder(folder):
    for name in os.listdir(folder):
        path = os.path.join(folder, name)
        if os.path.isdir(path) and not os.path.islink(path):
            shutil.rmtree(path, ignore_errors=True)
        else:
            try:
                os.remove(path)
            except OSError:
                pass


def copy_folder(source, target, skip=()):
    clear_folder(target)
    for name in os.listdir(source):
        if name in skip:
            continue
        path = os.path.join(source, name)
        if os.path.isdir(path):
            shutil.copytree(path, os.path.join(target, name))
        else:
            shutil.copy2(path, os.path.join(target, name))


def used_bytes(folder, leave_out):
    total = 0
    for root, _dirs, files in os.walk(folder):
        for name in files:
            path = os.path.join(root, name)
            if os.path.abspath(path) != leave_out:
                try:
                    total += os.path.getsize(path)
                except OSError:
                    pass
    return total


class StoreFile:
    """An upload target: counts against the quota, can be made to stop reading and to lose its
    session."""

    def __init__(self, path, mode):
        self._file = open(path, mode)
        self._path = os.path.abspath(path)
        self._written = 0
        self.full = False
        self.dropped = False
        self.name = path

    @property
    def closed(self):
        return self._file.closed

    def write(self, data):
        STATE.unstall.wait(120)
        if self.full:
            return len(data)  # the rest of a refused upload is read and thrown away
        with STATE.lock:
            if STATE.drop_upload == os.path.basename(self._path):
                STATE.drop_upload = None
                self.dropped = True
        if self.dropped:
            raise OSError(errno.ECONNRESET, "Session dropped")
        quota = STATE.quota
        if quota is not None and used_bytes(STATE.ram, self._path) + self._written + len(data) > quota:
            # A full device keeps the name with nothing in it.
            self.full = True
            self._file.truncate(0)
            if STATE.refuse_mid_file:
                # Ends the data connection (unread data makes it a reset); PeerDTPHandler.close
                # then gives the full-store reply.
                raise OSError(errno.ENOSPC, "No room")
            return len(data)
        self._written += len(data)
        return self._file.write(data)

    def close(self):
        self._file.close()

    def __getattr__(self, name):
        return getattr(self._file, name)


class PeerDTPHandler(DTPHandler):
    def close(self):
        store = self.file_obj
        if not self._closed and isinstance(store, StoreFile) and store.full:
            self.transfer_finished = False
            code = STATE.full_reply
            text = "Not enough room on the unit" if code in (452, 552) else "Upload refused"
            self._resp = ("%d %s; transfer aborted." % (code, text), logger.info)
        super().close()

    def handle_error(self):
        store = self.file_obj
        if isinstance(store, StoreFile) and store.dropped:
            self._resp = None
            channel = self.cmd_channel
            self.close()
            channel.close()
            return
        super().handle_error()


class PeerFS(AbstractedFS):
    def open(self, filename, mode):
        if "w" in mode or "a" in mode:
            return StoreFile(filename, mode)
        return super().open(filename, mode)

    def format_mlsx(self, basedir, listing, perms, facts, ignore_err=True):
        if not STATE.mlsd_size:
            facts = [f for f in facts if f != "size"]
        return super().format_mlsx(basedir, listing, perms, facts, ignore_err)


class PeerAuthorizer(DummyAuthorizer):
    def validate_authentication(self, username, password, handler):
        with STATE.lock:
            if STATE.down:
                raise AuthenticationFailed("The unit is restarting.")
            if STATE.user == "":
                if username == "anonymous":
                    return
            elif username == STATE.user and password == STATE.password:
                return
        raise AuthenticationFailed("Authentication failed.")

    def has_user(self, username):
        return True

    def get_home_dir(self, username):
        return STATE.ram

    def get_msg_login(self, username):
        return "Login successful."

    def get_msg_quit(self, username):
        return "Goodbye."

    def has_perm(self, username, perm, path=None):
        return True

    def get_perms(self, username):
        return "elradfmwMT"

    def impersonate_user(self, username, password):
        pass

    def terminate_impersonation(self, username):
        pass


def write_response(text):
    path = os.path.join(STATE.ram, RESPONSE_FILE)
    with open(path + ".part", "wb") as f:
        f.write(text)
    os.replace(path + ".part", path)


def run_command(line):
    word = line.split(" ", 1)[0]
    if word not in COMMANDS:
        return b"Result: Error - unknown command\n"
    if word == "Save":
        copy_folder(STATE.ram, STATE.flash, skip=(COMMAND_FILE, RESPONSE_FILE))
    elif word == "Clr":
        clear_folder(STATE.flash)
    elif word == "Read":
        for name in os.listdir(STATE.flash):
            source = os.path.join(STATE.flash, name)
            if os.path.isfile(source):
                shutil.copy2(source, os.path.join(STATE.ram, name))
    return None


class PeerHandler(FTPHandler):
    abstracted_fs = PeerFS
    dtp_handler = PeerDTPHandler
    authorizer = PeerAuthorizer()
    banner = "Unit FTP server ready."
    timeout = 60
    auth_failed_timeout = 0.05  # a unit refuses a login at once

    def pre_process_command(self, line, cmd, arg):
        with STATE.lock:
            down = STATE.down
            mlsd = STATE.mlsd
            size = STATE.size
            listing = STATE.list
        if down:
            self.close()
            return
        if cmd == "DELE" and arg == RESPONSE_FILE and os.path.exists(os.path.join(STATE.ram, RESPONSE_FILE)):
            with STATE.lock:
                if STATE.list_off_after_response:
                    STATE.list_off_after_response = False
                    STATE.list = False
        if cmd in ("MLSD", "LIST", "NLST") and not listing:
            self.respond("550 Listing failed.")
            return
        if cmd == "MLSD" and not mlsd:
            self.respond("500 Command \"MLSD\" not understood.")
            return
        if cmd == "SIZE" and not size:
            self.respond("500 Command \"SIZE\" not understood.")
            return
        super().pre_process_command(line, cmd, arg)

    def on_file_received(self, file):
        if os.path.dirname(os.path.abspath(file)) != os.path.abspath(STATE.ram):
            return
        with STATE.lock:
            cut = STATE.cut_upload
            if cut and cut[0] == os.path.basename(file):
                STATE.cut_upload = None
            else:
                cut = None
        if cut:
            with open(file, "r+b") as f:
                f.truncate(cut[1])
        if os.path.basename(file) != COMMAND_FILE:
            return
        with open(file, "rb") as f:
            raw = f.read(4096)
        line = raw.split(b"\n", 1)[0].rstrip(b"\r").decode("latin-1")
        with STATE.lock:
            mode = STATE.response
            late = STATE.late_ms
            if STATE.krn_restart and line.split(" ", 1)[0] == "Krn":
                STATE.down = True
                mode = "restart"
        if mode == "restart":
            STATE.emit("command " + line)
            return
        if mode == "truncate":
            open(file, "wb").close()
            STATE.emit("command " + line)
            return
        error = run_command(line)
        STATE.emit("command " + line)
        error_line = error or b"Result: Error 23 - flash write failed\n"
        texts = {
            "completed": b"Result: Command completed\n",
            "error": error_line,
            "error-completed": error_line + b"Result: Command completed\n",
            "error-crlf": b"Working\r\n" + error_line.rstrip(b"\n") + b"\r\n",
            "empty": b"",
            "huge": b"Working\n" * (300 * 1024),
        }
        if mode in texts:
            write_response(texts[mode] if error is None or mode == "empty" else error)
        elif mode == "late":
            timer = threading.Timer(late / 1000.0, write_response, [b"Result: Command completed\n"])
            timer.daemon = True
            timer.start()
        elif mode == "drop":
            with STATE.lock:
                STATE.down = True
        # "none": no response at all


def unhex(text):
    return "" if text == "-" else bytes.fromhex(text).decode("latin-1")


def control_loop(server):
    for raw in sys.stdin:
        parts = raw.strip().split(" ")
        if not parts or parts[0] == "":
            continue
        word, args = parts[0], parts[1:]
        reply = "ok"
        try:
            with STATE.lock:
                if word == "login":
                    STATE.user = unhex(args[0]) if args else ""
                    STATE.password = unhex(args[1]) if len(args) > 1 else ""
                elif word == "response":
                    STATE.response = args[0]
                    STATE.late_ms = int(args[1]) if len(args) > 1 else 0
                elif word == "quota":
                    STATE.quota = None if args[0] == "off" else int(args[0])
                elif word == "full-reply":
                    STATE.full_reply = int(args[0])
                elif word == "refuse-mid-file":
                    STATE.refuse_mid_file = args[0] == "on"
                elif word == "drop-upload":
                    STATE.drop_upload = unhex(args[0])
                elif word == "cut-upload":
                    STATE.cut_upload = (unhex(args[0]), int(args[1]))
                elif word == "list-off-after-response":
                    STATE.list_off_after_response = True
                elif word == "krn-restart":
                    STATE.krn_restart = args[0] == "on"
                elif word in ("mlsd", "size", "mlsd-size", "list"):
                    setattr(STATE, word.replace("-", "_"), args[0] == "on")
                elif word == "stall":
                    if args[0] == "on":
                        STATE.unstall.clear()
                    else:
                        STATE.unstall.set()
                elif word == "down":
                    STATE.down = True
                elif word == "up":
                    clear_folder(STATE.ram)
                    clear_folder(STATE.flash)
                    STATE.down = False
                elif word == "quit":
                    break
                else:
                    reply = "error unknown command"
        except (IndexError, ValueError) as err:
            reply = "error " + str(err)
        STATE.emit(reply)
    STATE.unstall.set()
    os._exit(0)


def main():
    global STATE
    parser = argparse.ArgumentParser()
    parser.add_argument("--ram", required=True)
    parser.add_argument("--flash", required=True)
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--bind", default="127.0.0.1")
    options = parser.parse_args()
    STATE = State(os.path.abspath(options.ram), os.path.abspath(options.flash))
    import logging
    logging.basicConfig(level=logging.CRITICAL)
    PeerHandler.passive_ports = None
    PeerHandler.permit_foreign_addresses = False
    # A session's thread may miss the wake-up of a new data connection until its poll times out:
    # a short poll keeps each step quick.
    ThreadedFTPServer.poll_timeout = 0.02
    server = ThreadedFTPServer((options.bind, options.port), PeerHandler)
    STATE.emit("port %d" % server.address[1])
    threading.Thread(target=control_loop, args=(server,), daemon=True).start()
    server.serve_forever(handle_exit=False)


if __name__ == "__main__":
    main()
