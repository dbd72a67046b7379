#!/usr/bin/env python3
"""FTP account for the launcher's tests, on the loopback interface.

Prints its port on the first line of its output, then serves the files of
--carpeta to --usuario/--clave until ended. --truncar N sends only the first
N bytes of a file while SIZE still gives its whole size; --sin-size answers
SIZE with 502; --pausa MS sleeps after each piece sent.
"""
import argparse
import logging
import sys
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


class Recortado:
    """A file that ends after `limite` bytes and reads slowly when asked."""

    def __init__(self, archivo, limite, pausa):
        self.archivo = archivo
        self.quedan = limite
        self.pausa = pausa
        self.name = archivo.name

    @property
    def closed(self):
        return self.archivo.closed

    def read(self, n=-1):
        if self.quedan is not None:
            n = self.quedan if n < 0 else min(n, self.quedan)
        trozo = self.archivo.read(min(n, 16384) if self.pausa else n)
        if self.quedan is not None:
            self.quedan -= len(trozo)
        if self.pausa and trozo:
            time.sleep(self.pausa / 1000.0)
        return trozo

    def seek(self, *args):
        return self.archivo.seek(*args)

    def close(self):
        self.archivo.close()


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--carpeta", required=True)
    p.add_argument("--usuario", default="prueba")
    p.add_argument("--clave", default="secreta")
    p.add_argument("--truncar", type=int, default=None)
    p.add_argument("--sin-size", action="store_true")
    p.add_argument("--pausa", type=int, default=0)
    a = p.parse_args()
    logging.basicConfig(level=logging.CRITICAL)

    class Sistema(AbstractedFS):
        def open(self, filename, mode):
            archivo = super().open(filename, mode)
            if "r" in mode and (a.truncar is not None or a.pausa):
                return Recortado(archivo, a.truncar, a.pausa)
            return archivo

    class Manejador(FTPHandler):
        abstracted_fs = Sistema
        use_sendfile = False

        def ftp_SIZE(self, path):
            if a.sin_size:
                self.respond("502 Command not implemented.")
                return
            return super().ftp_SIZE(path)

    autorizador = DummyAuthorizer()
    autorizador.add_user(a.usuario, a.clave, a.carpeta, perm="elr")
    Manejador.authorizer = autorizador
    Manejador.auth_failed_timeout = 0
    servidor = FTPServer(("127.0.0.1", 0), Manejador)
    print(servidor.socket.getsockname()[1], flush=True)
    servidor.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
