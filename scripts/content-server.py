#!/usr/bin/env python3
"""A content server for the game's downloadable content, on this machine only.

It answers the calls of the cloud storage's public JSON interface that the game's storage client makes, over the
folder that scripts/build-dlc-packs.py fills (build/dlc: one sub-folder per bucket):

    GET    /storage/v1/b/<bucket>/o/<object>                    object metadata (size, generation, ...)
    GET    /storage/v1/b/<bucket>/o/<object>?alt=media[&generation=G]   the bytes (404 for another generation)
    POST   /upload/storage/v1/b/<bucket>/o?uploadType=media&name=<object>
    PATCH  /storage/v1/b/<bucket>/o/<object>                    custom metadata (kept in memory)
    DELETE /storage/v1/b/<bucket>/o/<object>
    GET    /generate_204                                        the game's connectivity probe

Errors are answered as the storage does: {"error": {"code", "message"}}. An object name that would leave the
folder is refused with 400.

    python3 scripts/content-server.py [--port 8765] [--root build/dlc]
    CRETAVALE_CONTENT_ENDPOINT=http://127.0.0.1:8765 CRETAVALE_CONNECTIVITY_URL=http://127.0.0.1:8765/generate_204 \\
        build/default/app/cretavale
"""
import argparse
import json
import os
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
METADATA = {}


def object_path(root, bucket, name):
    """The file of an object, or None when the name would leave the root."""
    path = os.path.realpath(os.path.join(root, bucket, name))
    if os.path.commonpath([path, os.path.realpath(root)]) != os.path.realpath(root) or not name or not bucket:
        return None
    return path


class Handler(BaseHTTPRequestHandler):
    root = ""

    def answer(self, status, body=b"", content_type="application/json"):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if body:
            self.wfile.write(body)

    def error(self, status, message):
        self.answer(status, json.dumps({"error": {"code": status, "message": message}}).encode())

    def record(self, bucket, name, path):
        stat = os.stat(path)
        record = {"kind": "storage#object", "bucket": bucket, "name": name, "size": str(stat.st_size),
                  "generation": str(stat.st_mtime_ns), "contentType": "application/octet-stream"}
        if (bucket, name) in METADATA:
            record["metadata"] = METADATA[(bucket, name)]
        return record

    def target(self):
        parsed = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(parsed.query)
        parts = parsed.path.split("/")
        # /storage/v1/b/<bucket>/o/<object> or /upload/storage/v1/b/<bucket>/o
        if parsed.path.startswith("/upload/storage/v1/b/") and len(parts) >= 7:
            return urllib.parse.unquote(parts[5]), query.get("name", [""])[0], query
        if parsed.path.startswith("/storage/v1/b/") and len(parts) >= 7 and parts[5] == "o":
            return urllib.parse.unquote(parts[4]), urllib.parse.unquote("/".join(parts[6:])), query
        return None, None, query

    def do_GET(self):
        if self.path == "/generate_204":
            return self.answer(204)
        bucket, name, query = self.target()
        if bucket is None:
            return self.error(404, "Not found")
        path = object_path(self.root, bucket, name)
        if path is None:
            return self.error(400, "Invalid object name")
        if not os.path.isfile(path):
            return self.error(404, f"No such object: {bucket}/{name}")
        record = self.record(bucket, name, path)
        if query.get("alt", [""])[0] != "media":
            return self.answer(200, json.dumps(record).encode())
        if "generation" in query and query["generation"][0] != record["generation"]:
            return self.error(404, f"No such object generation: {bucket}/{name}")
        with open(path, "rb") as f:
            self.answer(200, f.read(), "application/octet-stream")

    def do_POST(self):
        bucket, name, query = self.target()
        path = object_path(self.root, bucket or "", name or "")
        if path is None or query.get("uploadType", [""])[0] != "media":
            return self.error(400, "Only media uploads of a valid object name are served")
        length = int(self.headers.get("Content-Length", "0"))
        data = self.rfile.read(length)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path + ".part", "wb") as f:
            f.write(data)
        os.replace(path + ".part", path)
        self.answer(200, json.dumps(self.record(bucket, name, path)).encode())

    def do_PATCH(self):
        bucket, name, _ = self.target()
        path = object_path(self.root, bucket or "", name or "")
        if path is None or not os.path.isfile(path):
            return self.error(404, "No such object")
        body = json.loads(self.rfile.read(int(self.headers.get("Content-Length", "0"))) or b"{}")
        METADATA.setdefault((bucket, name), {}).update(body.get("metadata", {}))
        self.answer(200, json.dumps(self.record(bucket, name, path)).encode())

    def do_DELETE(self):
        bucket, name, _ = self.target()
        path = object_path(self.root, bucket or "", name or "")
        if path is None or not os.path.isfile(path):
            return self.error(404, "No such object")
        os.remove(path)
        self.answer(204)


def main():
    parser = argparse.ArgumentParser(description="Serves the built content packs to the game")
    parser.add_argument("--port", type=int, default=8765)
    parser.add_argument("--root", default=os.path.join(ROOT, "build", "dlc"))
    args = parser.parse_args()
    Handler.root = os.path.abspath(args.root)
    if not os.path.isdir(Handler.root):
        raise SystemExit(f"{Handler.root} does not exist: run scripts/build-dlc-packs.py first")
    server = ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    print(f"Serving {Handler.root} on http://127.0.0.1:{args.port}")
    server.serve_forever()


if __name__ == "__main__":
    main()
