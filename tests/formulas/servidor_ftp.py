# A local FTP server for the upload tests: 127.0.0.1 on a free port, one account per argument
# "name:password[:permissions]" (pyftpdlib's letters, all of them by default), each with its home
# folder <root>/<name> (created). Prints the port, then serves until it is stopped.
# --modo picks a misbehaviour:
#   cortar:N   drops the data connection once N bytes of an upload arrived (426)
#   lleno:N    likewise, its disk full: "426 ... No space left on device"
#   falta:N    likewise, answered "452 Insufficient storage space"
#   callado:N  likewise, but holds that answer for half a minute; half a second after the cut it
#              creates the file <root>/cortado
#   sentado    takes every byte of an upload and then never gives its final answer
#   parar:N    stops reading an upload once N bytes arrived, so the transfer hangs
#   espacio    refuses every upload for lack of space (552)
#   eco        answers a wrong password with the password itself
import logging
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer


def dtp_con_limite(limite, parar, respuesta="426 Connection closed; transfer aborted.", demora=0, aviso=None):
    class Dtp(DTPHandler):
        def handle_read(self):
            super().handle_read()
            if self.receive and self.tot_bytes_received >= limite and not parar and not self._closed:
                if demora:
                    control = self.cmd_channel
                    self._resp = None
                    control.ioloop.call_later(demora, lambda: control.connected and control.respond(respuesta))
                    control.ioloop.call_later(0.5, lambda: open(aviso, "w").close())
                else:
                    self._resp = (respuesta, logging.debug)
                self.close()

        handle_read_event = handle_read

        def readable(self):
            if self.tot_bytes_received >= limite and parar:
                return False
            return super().readable()

    return Dtp


class DtpSentado(DTPHandler):
    def handle_close(self):
        if not self._closed and self.receive:
            self.transfer_finished = True
            self._resp = None
            self.close()
        else:
            super().handle_close()


def main():
    args = sys.argv[1:]
    modo = ""
    if args and args[0] == "--modo":
        modo = args[1]
        args = args[2:]
    root = args[0]
    authorizer = DummyAuthorizer()
    for account in args[1:]:
        partes = account.split(":")
        name, password = partes[0], partes[1]
        perm = partes[2] if len(partes) > 2 else "elradfmwMT"
        home = os.path.join(root, name)
        os.makedirs(home, exist_ok=True)
        authorizer.add_user(name, password, home, perm=perm)

    class Handler(FTPHandler):
        pass

    Handler.authorizer = authorizer
    Handler.passive_ports = None
    Handler.auth_failed_timeout = 0.1
    if modo.startswith("cortar:") or modo.startswith("parar:"):
        nombre, limite = modo.split(":")
        Handler.dtp_handler = dtp_con_limite(int(limite), nombre == "parar")
    elif modo.startswith("lleno:"):
        Handler.dtp_handler = dtp_con_limite(
            int(modo.split(":")[1]), False, "426 Connection closed; transfer aborted: No space left on device.")
    elif modo.startswith("falta:"):
        Handler.dtp_handler = dtp_con_limite(int(modo.split(":")[1]), False, "452 Insufficient storage space in system.")
    elif modo.startswith("callado:"):
        Handler.dtp_handler = dtp_con_limite(
            int(modo.split(":")[1]), False, "426 Connection closed; transfer aborted: No space left on device.", 30,
            os.path.join(root, "cortado"))
    elif modo == "sentado":
        Handler.dtp_handler = DtpSentado
    elif modo == "espacio":
        def stor(self, file, mode="w"):
            self.respond("552 Insufficient storage space.")
        Handler.ftp_STOR = stor
    elif modo == "eco":
        def fallo(self, msg, password):
            self.respond("530 Login incorrect for password " + password)
            self.username = ""
        Handler.handle_auth_failed = fallo
    server = FTPServer(("127.0.0.1", 0), Handler)
    print(server.socket.getsockname()[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
