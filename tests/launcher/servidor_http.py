#!/usr/bin/env python3
"""Version service for the launcher's tests, on the loopback interface.

Prints its port on the first line of its output, then serves until ended.
The echo page answers the number of "&tocho=N" (as told by --eco); the
version page answers --version with the status --codigo-version. Every
request is appended to --registro as one JSON line.
"""
import argparse
import base64
import json
import sys
import urllib.parse
from http.server import BaseHTTPRequestHandler, HTTPServer


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--eco", default="correcto", help="correcto | salto | texto:ALGO")
    p.add_argument("--version", default="12.0.05")
    p.add_argument("--codigo-version", type=int, default=200)
    p.add_argument("--pagina-eco", default="/clt12/nada.php")
    p.add_argument("--pagina-version", default="/clt12/version.php")
    p.add_argument("--usuario", default="")
    p.add_argument("--clave", default="")
    p.add_argument("--registro", default="")
    a = p.parse_args()

    class Manejador(BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *args):
            pass

        def responder(self, codigo, texto, cabeceras=()):
            cuerpo = texto.encode("latin-1")
            self.send_response(codigo)
            for nombre, valor in cabeceras:
                self.send_header(nombre, valor)
            self.send_header("Content-Length", str(len(cuerpo)))
            self.end_headers()
            self.wfile.write(cuerpo)

        def registrar(self, cuerpo):
            if not a.registro:
                return
            linea = {
                "metodo": self.command,
                "ruta": self.path,
                "cuerpo": cuerpo.decode("latin-1"),
                "tipo": self.headers.get("Content-Type", ""),
                "agente": self.headers.get("User-Agent", ""),
                "accept": self.headers.get("Accept"),
                "autorizado": self.headers.get("Authorization") is not None,
            }
            with open(a.registro, "a") as f:
                f.write(json.dumps(linea) + "\n")

        def autorizado(self):
            if not a.usuario:
                return True
            esperado = "Basic " + base64.b64encode(f"{a.usuario}:{a.clave}".encode()).decode()
            return self.headers.get("Authorization") == esperado

        def do_POST(self):
            largo = int(self.headers.get("Content-Length", "0"))
            cuerpo = self.rfile.read(largo)
            self.registrar(cuerpo)
            if not self.autorizado():
                self.responder(401, "no autorizado", [("WWW-Authenticate", 'Basic realm="vardes"')])
            elif self.path == a.pagina_eco:
                self.responder(200, self.eco(cuerpo.decode("latin-1")))
            elif self.path == a.pagina_version:
                self.responder(a.codigo_version, a.version)
            else:
                self.responder(404, "<html><body>No encontrada</body></html>")

        def eco(self, cuerpo):
            campos = urllib.parse.parse_qs(cuerpo.lstrip("&"))
            n = campos.get("tocho", [""])[0]
            if a.eco == "salto":
                return n + "\n"
            if a.eco.startswith("texto:"):
                return a.eco[len("texto:"):]
            return n

    servidor = HTTPServer(("127.0.0.1", 0), Manejador)
    print(servidor.server_address[1], flush=True)
    servidor.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
