"""A small Language Server Protocol client for the tests and the benchmark:
it starts `evcheck --lsp`, frames the messages it sends, and reads every
frame the server writes on a thread of its own, checking that nothing but
frames comes out."""

import json
import os
import queue
import subprocess
import threading
import time
import urllib.parse


# The longest wait for the server: long enough for a check of a 50 MB buffer
# by a sanitizer build on a loaded machine, so that only a server that hangs
# fails by it.
TIMEOUT = 180


class ServerGone(Exception):
    pass


def decode_buffer(data, encoding):
    """Bytes as the server decodes them: a code page byte it leaves undefined
    is the C1 control of the same value."""
    if encoding == "utf-8":
        return data.decode("utf-8")
    codec = "cp" + encoding
    return "".join(data[i:i + 1].decode(codec, errors="ignore") or chr(data[i])
                   for i in range(len(data)))


def mod_file(uri):
    """The file of the mod a URI names, as "Events/a.txt" or "country.csv"."""
    parts = urllib.parse.unquote(uri).split("/")
    return "/".join(parts[-2:]) if parts[-2].lower() == "events" else parts[-1]


class Client:
    def __init__(self, command, cwd=None, windows=False, stderr=None):
        self.windows = windows
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=stderr if stderr is not None else subprocess.DEVNULL,
                                        cwd=cwd)
        self.incoming = queue.Queue()
        self.unframed = None  # bytes on standard output that were no frame
        self.next_id = 1
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        out = self.process.stdout
        while True:
            header = b""
            while not header.endswith(b"\r\n\r\n"):
                byte = out.read(1)
                if not byte:
                    if header:
                        self.unframed = header
                    self.incoming.put(None)
                    return
                header += byte
            fields = dict(line.split(b": ", 1) for line in header.strip().split(b"\r\n"))
            if b"Content-Length" not in fields:
                self.unframed = header
                self.incoming.put(None)
                return
            body = out.read(int(fields[b"Content-Length"]))
            self.incoming.put(json.loads(body.decode("utf-8")))

    def uri(self, path):
        """The file URI of a local path, as the client of the server's system writes it."""
        path = urllib.parse.quote(os.path.abspath(path))
        # Wine shows the build machine's files on drive Z:.
        return ("file:///z%3A" if self.windows else "file://") + path

    def send_raw(self, data):
        self.process.stdin.write(data)
        self.process.stdin.flush()

    def send(self, message):
        body = json.dumps(message).encode("utf-8")
        self.send_raw(b"Content-Length: %d\r\n\r\n" % len(body) + body)

    def notify(self, method, params=None):
        self.send({"jsonrpc": "2.0", "method": method, "params": params or {}})

    def request(self, method, params=None):
        request_id = self.next_id
        self.next_id += 1
        self.send({"jsonrpc": "2.0", "id": request_id, "method": method, "params": params or {}})
        return request_id

    def receive(self, timeout=TIMEOUT):
        try:
            message = self.incoming.get(timeout=timeout)
        except queue.Empty:
            raise TimeoutError("no message from the server in %s s" % timeout)
        if message is None:
            self.incoming.put(None)
            raise ServerGone("the server's output ended")
        return message

    def wait_for(self, accept, timeout=TIMEOUT, skipped=None):
        """The first message that accept takes; the others go to skipped."""
        deadline = time.monotonic() + timeout
        while True:
            message = self.receive(max(0.01, deadline - time.monotonic()))
            if accept(message):
                return message
            if skipped is not None:
                skipped.append(message)

    def response(self, request_id, timeout=TIMEOUT):
        return self.wait_for(lambda m: m.get("id") == request_id and "method" not in m, timeout)

    def call(self, method, params=None, timeout=TIMEOUT):
        return self.response(self.request(method, params), timeout)

    def initialize(self, folder, locale="en", options=None, capabilities=None):
        params = {"processId": os.getpid(), "rootUri": self.uri(folder), "locale": locale,
                  "capabilities": capabilities or {},
                  "workspaceFolders": [{"uri": self.uri(folder), "name": "mod"}]}
        if options is not None:
            params["initializationOptions"] = options
        result = self.call("initialize", params)
        self.notify("initialized")
        return result

    def diagnostics(self, until, timeout=TIMEOUT):
        """The diagnostics published, by URI, up to the publication that
        until(uri, diagnostics, published) accepts."""
        published = {}
        while True:
            message = self.wait_for(
                lambda m: m.get("method") == "textDocument/publishDiagnostics", timeout)
            uri = message["params"]["uri"]
            published[uri] = message["params"]["diagnostics"]
            if until(uri, published[uri], published):
                return published

    def close(self, timeout=TIMEOUT):
        """Shuts the server down; its exit code."""
        try:
            self.call("shutdown", timeout=timeout)
            self.notify("exit")
        except (ServerGone, BrokenPipeError):
            pass
        return self.process.wait(timeout=timeout)

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
