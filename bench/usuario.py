"""User-felt rows: the real program in a fresh process on the desktop this script runs on (an X server with a
window manager), driven with real keys through xdotool, timed by the marks the program writes with QX_MEDIR
set, each measure repeated and the fastest taken. Usage: usuario.py BIN_DIR REPETITIONS"""
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

from medidas import fila

BIN, REPS = sys.argv[1], int(sys.argv[2])
RAIZ = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PROGRAMA = os.path.join(BIN, "velmorantix-produccion")
ENTER, SHIFT, ESPACIO = "16777220", "16777248", "32"


class Corrida:
    """One fresh process of a program, its marks file, and the user's keys."""

    def __init__(self, home, args, programa=PROGRAMA):
        self.marcas = tempfile.mktemp(dir=home, suffix=".marcas")
        env = dict(os.environ, QX_HOME=home, QX_MEDIR=self.marcas)
        self.inicio = time.time()
        self.p = subprocess.Popen([programa] + args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def lineas(self):
        try:
            with open(self.marcas) as f:
                return [l.rstrip("\n").split(" ", 2) for l in f]
        except FileNotFoundError:
            return []

    def esperar(self, evento, detalle, despues=0.0, limite=120):
        """Time of the first mark `evento` whose detail starts with `detalle`, later than `despues`. A message box
        shown meanwhile, when none is awaited, ends the wait at once: the run went astray."""
        fin = time.time() + limite
        while time.time() < fin:
            for e, t, d in self.lineas():
                if float(t) <= despues:
                    continue
                if e == evento and d.startswith(detalle):
                    return float(t)
                if e == "cuadro" and evento != "cuadro":
                    fin = 0
            if self.p.poll() is not None:
                break
            time.sleep(0.01)
        ultimas = " | ".join(" ".join(l) for l in self.lineas()[-6:])
        raise RuntimeError(f"no mark {evento} {detalle} (program exit code {self.p.poll()}; last marks: {ultimas})")

    def esperar_foco(self, limite=20):
        """Until the desktop gives one of the program's windows the focus: keys typed before it go nowhere."""
        fin = time.time() + limite
        while time.time() < fin:
            r = subprocess.run(["xdotool", "getactivewindow", "getwindowpid"], capture_output=True, text=True)
            if r.stdout.strip() == str(self.p.pid):
                return
            time.sleep(0.02)
        raise RuntimeError("the program's window never got the focus")

    def tecla_en(self, codigo, ventana, despues):
        return self.esperar("tecla", f"{codigo} {ventana}", despues)

    @staticmethod
    def teclas(*k):
        subprocess.run(["xdotool", "key", "--delay", "30"] + list(k), check=True)

    @staticmethod
    def escribir(texto):
        subprocess.run(["xdotool", "type", "--delay", "10", texto], check=True)

    def al_menu(self, despues):
        """Alt+F4 on the window in front, until the menu is painted again; the time it is."""
        self.teclas("alt+F4")
        menu = self.esperar("pintada", "frmMenu", despues)
        time.sleep(0.3)
        return menu

    def terminar(self):
        self.p.terminate()
        try:
            self.p.wait(10)
        except subprocess.TimeoutExpired:
            self.p.kill()
            self.p.wait()
        if os.path.exists(self.marcas):
            os.unlink(self.marcas)


def carpeta():
    home = tempfile.mkdtemp(prefix="qx-usuario-")
    for f in ("mAvo.ini", "QxConfig.Ini"):
        shutil.copy(os.path.join(RAIZ, "dist", f), home)
    subprocess.run([os.path.join(BIN, "bench_listas"), f"--crear_planta={home}/PlantaDemo.db"], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # Explosion 1 over one requisition of 1,000 new presentations, each in the one active fractioning formula
    # 2 (one valid version), so that its run shows no box between its steps.
    with sqlite3.connect(os.path.join(home, "PlantaDemo.db")) as db:
        db.executescript("""
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000)
 INSERT INTO Presentaciones (IdPresentacion, IdArticulo, IdTipoArticulo, Descripcion, Factor, Costo)
 SELECT 900000 + i, 'PT-00' || (1 + i % 3), 4, 'PRESENTACION ' || i, 0.5 + i % 4, 1 FROM n;
INSERT INTO FormulaPresentaciones (IdFormula, IdPresentacion)
 SELECT 2, IdPresentacion FROM Presentaciones WHERE IdPresentacion > 900000;
INSERT INTO EmpaquesPresentacion (IdPresentacion, IdPresentacionEmpaque, Cantidad)
 SELECT p.IdPresentacion, e.IdPresentacionEmpaque, e.Cantidad FROM Presentaciones p
 JOIN EmpaquesPresentacion e ON e.IdPresentacion = 301 WHERE p.IdPresentacion > 900000;
INSERT INTO ProduccionReq (IdReqProduccion, Fecha, Descripcion, Estado, IdExplosion)
 VALUES (900000, '2025-03-05', 'BENCH', 'X', 1);
INSERT INTO ProduccionReqDetalle (IdReqProduccion, IdPresentacion, Cantidad)
 SELECT 900000, IdPresentacion, 10 + IdPresentacion % 90 FROM Presentaciones WHERE IdPresentacion > 900000;
DELETE FROM ProduccionReqDetalle WHERE IdReqProduccion = 4;
-- The run window sends the explosion's own list of requisitions.
UPDATE ProduccionExplosion SET Requerimientos = '900000' WHERE IdExplosion = 1;
-- Order 1014 (editable) with 500 presentation lines of its formula, the newest order: the list's first row.
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500)
 INSERT INTO Presentaciones (IdPresentacion, IdArticulo, IdTipoArticulo, Descripcion, Factor, Costo)
 SELECT 910000 + i, p.IdArticulo, p.IdTipoArticulo, 'PRESENTACION ORDEN ' || i, p.Factor, 1
 FROM n, Presentaciones p WHERE p.IdPresentacion = 301;
INSERT INTO FormulaPresentaciones (IdFormula, IdPresentacion)
 SELECT v.IdFormula, p.IdPresentacion FROM Presentaciones p, PRODUCCIONORDENENC o
 JOIN FormulaVersiones v ON v.IdTabla = o.IdVersionFormula
 WHERE o.IDORDENPRODUCCION = 1014 AND p.IdPresentacion > 910000;
INSERT INTO OrdenPresentaciones (IdOrdenProduccion, IdPresentacion, Cantidad, Kilos)
 SELECT 1014, IdPresentacion, 1, 1 FROM Presentaciones WHERE IdPresentacion > 910000;
UPDATE PRODUCCIONORDENENC SET FechaCrea = datetime((SELECT MAX(FechaCrea) FROM PRODUCCIONORDENENC), '+1 hour')
 WHERE IDORDENPRODUCCION = 1014;
PRAGMA wal_checkpoint(TRUNCATE);
""")
    return home


def clic(ventana, x, y):
    """A mouse click at (x, y) inside the window titled `ventana` (its windows have fixed sizes)."""
    w = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", f"^{ventana}$"], check=True,
                       capture_output=True, text=True).stdout.split()[0]
    subprocess.run(["xdotool", "mousemove", "--window", w, str(x), str(y), "click", "1"], check=True)


def abrir_opcion(c, nombre, desde_opciones):
    """From the menu's group list (or its option list): the search box, the option's name, Enter, then into the
    options found, Down to the first one (a fill makes none current) and Enter on it."""
    c.teclas("shift+Tab" if desde_opciones else "Tab")
    c.teclas("ctrl+a")
    c.escribir(nombre)
    c.teclas("Return", "Tab", "Down", "Return")


def minimo(xs):
    return min(xs) if xs else float("nan")


def main():
    home = carpeta()
    base = os.path.join(home, "PlantaDemo.db")
    t = {k: [] for k in ("arranque", "desnudo", "clave", "login", "pm0_primera", "pm0_otra", "px1", "px1_piso",
                         "explosion", "explosion_llamadas", "grabar", "grabar_llamadas")}
    # Each repetition, and each peer's, starts from the same database: a run leaves its explosion exploded and
    # its order saved, and a second run of them would time other work.
    limpia = base + ".limpia"
    shutil.copy(base, limpia)

    def restaurar():
        for extra in ("-wal", "-shm"):
            if os.path.exists(base + extra):
                os.unlink(base + extra)
        shutil.copy(limpia, base)
        # Written out now: otherwise the first commit's sync after it writes the whole copy, inside a measure.
        fd = os.open(base, os.O_RDONLY)
        os.fsync(fd)
        os.close(fd)

    salida = tempfile.mktemp(suffix=".json")

    def en_proceso(programa, filtro, **env):
        """One repetition of a benchmark on the restored database, in a process of its own; its time in s."""
        restaurar()
        subprocess.run([os.path.join(BIN, programa), f"--benchmark_filter={filtro}", "--benchmark_repetitions=1",
                        "--benchmark_format=json", f"--benchmark_out={salida}"],
                       env=dict(os.environ, QX_BENCH_BD=base, **env), check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        from medidas import leer
        (m,) = leer(salida).values()
        return m.minimo / 1000

    def programa(m):
        """Start-up with auto-login to the menu painted; PM0 first and again, saving an order, PX1's summary and
        the explosion, in one process."""
        restaurar()
        c = Corrida(home, ["-u", "admin", "-p", "admin", "-c", "0"])
        try:
            menu = c.esperar("pintada", "frmMenu")
            m["arranque"] = menu - c.inicio
            c.esperar_foco()
            time.sleep(0.3)
            abrir_opcion(c, "Ordenes de Produccion", False)
            # The second Enter, on the option (the first ran the search).
            enter = c.tecla_en(ENTER, "frmMenu", c.tecla_en(ENTER, "frmMenu", menu))
            lista = c.esperar("pintada", "frmMov_OrdenesCon", enter)
            m["pm0_primera"] = lista - enter
            time.sleep(0.3)
            menu = c.al_menu(lista)
            c.teclas("Return")
            enter = c.tecla_en(ENTER, "frmMenu", menu)
            lista = c.esperar("pintada", "frmMov_OrdenesCon", enter)
            m["pm0_otra"] = lista - enter
            # Saving order 1014 (its first row, 500 presentation lines): the row, "Modificar", then "Grabar"
            # until the list, reloaded, is painted again.
            time.sleep(0.3)
            clic("Ordenes de Produccion", 60, 91)
            clic("Ordenes de Produccion", 96, 27)
            orden = c.esperar("pintada", "frmMov_OrdenesNew", lista)
            time.sleep(0.5)
            clic("Orden de Produccion", 58, 535)
            grabar = c.esperar("clic", "frmMov_OrdenesNew", orden)
            lista = c.esperar("repintada", "frmMov_OrdenesCon", grabar)
            m["grabar"] = lista - grabar
            time.sleep(0.3)
            menu = c.al_menu(lista)
            abrir_opcion(c, "Existencia en Planta", True)
            px1 = c.esperar("pintada", "frmCon_ExistenciaPlanta01", menu)
            time.sleep(0.3)
            c.teclas("Return")
            c.teclas("shift")
            enter = c.tecla_en(ENTER, "frmCon_ExistenciaPlanta01", px1)
            fin = c.tecla_en(SHIFT, "frmCon_ExistenciaPlanta01", enter)
            m["px1"] = fin - enter
            # The explosion: PM8's list, its first row (explosion 1), "Explosion", then "Grabar" to its box.
            time.sleep(0.3)
            menu = c.al_menu(fin)
            abrir_opcion(c, "Explosion de Requerimientos", True)
            lista = c.esperar("pintada", "frmMov_ExplosionesCon", menu)
            time.sleep(0.3)
            clic("Explosion de Requerimientos", 40, 100)
            clic("Explosion de Requerimientos", 314, 45)
            corrida = c.esperar("pintada", "frmMov_ExplosionesExp", lista)
            time.sleep(0.3)
            clic("Generar Explosion de Requerimientos", 355, 397)
            grabar = c.esperar("clic", "frmMov_ExplosionesExp", corrida)
            m["explosion"] = c.esperar("cuadro", "Explosion finalizada exitosamente", grabar) - grabar
        finally:
            c.terminar()

    def login(m):
        """Login typed in: "Ingresar" to the menu painted."""
        c = Corrida(home, [])
        try:
            inicio = c.esperar("pintada", "fLogin")
            c.esperar_foco()
            time.sleep(0.3)
            c.escribir("admin")
            c.teclas("Tab")
            c.escribir("admin")
            c.teclas("Tab", "Tab", "space")
            ingresar = c.tecla_en(ESPACIO, "fLogin", inicio)
            m["login"] = c.esperar("pintada", "frmMenu", ingresar) - ingresar
        finally:
            c.terminar()

    def medir(corrida):
        """A run of the program, once more when it goes astray (a key lost on a loaded desktop): its measures."""
        for intento in (1, 2):
            m = {}
            try:
                corrida(m)
            except RuntimeError as e:
                if intento == 2:
                    raise
                print(f"usuario: {corrida.__name__} run repeated: {e}", file=sys.stderr)
                continue
            for k, v in m.items():
                t[k].append(v)
            return

    for _ in range(REPS):
        medir(programa)
        # The bare Qt program to its window painted.
        d = Corrida(home, [], os.path.join(BIN, "bench_qt_desnudo"))
        try:
            t["desnudo"].append(d.esperar("pintada", "QTableView") - d.inicio)
        finally:
            d.terminar()
        t["clave"].append(float(subprocess.run([os.path.join(BIN, "bench_qt_desnudo"), "--clave"], check=True,
                                               capture_output=True, text=True).stdout))
        medir(login)
        # The summary's floor: the deliveries of the orders in plant read once by bare SQLite, summed natively.
        with sqlite3.connect(base) as db:
            t0 = time.perf_counter()
            for _ in db.execute(
                    "SELECT e.IdPresentacion, SUM(CASE WHEN e.Estado='E' THEN e.CantidadKU ELSE 0 END),"
                    " SUM(CASE WHEN e.Estado='E' THEN e.CantidadKU * e.CostoKU ELSE 0 END)"
                    " FROM Entregas e JOIN PRODUCCIONORDENENC o ON o.IDORDENPRODUCCION = e.IdOrdenProduccion"
                    " WHERE o.Estado IN ('C','E','I') GROUP BY e.IdPresentacion"):
                pass
            t["px1_piso"].append(time.perf_counter() - t0)
        # The peers of the save and of the explosion, each on the database restored as the program met it.
        t["grabar_llamadas"].append(en_proceso("bench_listas", "^BM_GrabarOrden", QT_QPA_PLATFORM="offscreen"))
        t["explosion_llamadas"].append(en_proceso("bench_explosion", "^BM_Explosion1000Lineas/"))
    # The login's and menu's statements alone, through the client's functions.
    subprocess.run([os.path.join(BIN, "bench_sesion"), f"--benchmark_repetitions={REPS}", "--benchmark_format=json",
                    f"--benchmark_out={salida}"], env=dict(os.environ, QX_BENCH_BD=base, QT_QPA_PLATFORM="offscreen"),
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    from medidas import leer
    solo = leer(salida)[("BM_LoginSentencias", "")].minimo / 1000
    os.unlink(salida)
    shutil.rmtree(home, ignore_errors=True)

    m = {k: minimo(v) for k, v in t.items()}
    piso = m["desnudo"] + m["clave"]
    fila("arranque -u -p -c a menu pintado", m["arranque"] / piso, 3,
         f"({m['arranque']:.2f} s vs {m['desnudo']:.2f} s bare Qt + {m['clave']:.2f} s password check)")
    fila("login Ingresar a menu pintado", m["login"] / solo, 2,
         f"({m['login']:.2f} s vs {solo:.2f} s its statements alone)")
    fila("PM0 primera ventana vs otra vez", m["pm0_primera"] / m["pm0_otra"], 1.3,
         f"({m['pm0_primera']:.2f} s vs {m['pm0_otra']:.2f} s opened again)")
    fila("explosion 1000 lineas en su ventana", m["explosion"] / m["explosion_llamadas"], 2,
         f"({m['explosion']:.2f} s Grabar to its box vs {m['explosion_llamadas']:.2f} s its calls alone, "
         f"in its batches)")
    fila("grabar orden 500 lineas + recarga", m["grabar"] / m["grabar_llamadas"], 1.5,
         f"({m['grabar']:.2f} s Grabar to the list painted vs {m['grabar_llamadas']:.2f} s its calls + "
         f"bare read of the list)")
    fila("PX1 resumen (Enter)", m["px1"] / m["px1_piso"], 1.5,
         f"({m['px1']:.2f} s vs {m['px1_piso']:.2f} s bare sqlite3 pass)")


if __name__ == "__main__":
    main()
