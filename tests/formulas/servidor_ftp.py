# A local FTP server for the upload tests: 127.0.0.1 on a free port, one account per argument
# "name:password", each with its home folder <root>/<name> (created). Prints the port, then serves
# until it is stopped.
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    root = sys.argv[1]
    authorizer = DummyAuthorizer()
    for account in sys.argv[2:]:
        name, password = account.split(":", 1)
        home = os.path.join(root, name)
        os.makedirs(home, exist_ok=True)
        authorizer.add_user(name, password, home, perm="elradfmwMT")
    handler = FTPHandler
    handler.authorizer = authorizer
    handler.passive_ports = None
    server = FTPServer(("127.0.0.1", 0), handler)
    print(server.socket.getsockname()[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
