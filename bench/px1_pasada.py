"""PX1's summary floor, a process of its own: the deliveries of the orders in plant read once by bare SQLite and
summed natively. Prints the pass's time in seconds. Usage: px1_pasada.py DATABASE"""
import sqlite3
import sys
import time

with sqlite3.connect(sys.argv[1]) as db:
    t0 = time.perf_counter()
    for _ in db.execute(
            "SELECT e.IdPresentacion, SUM(CASE WHEN e.Estado='E' THEN e.CantidadKU ELSE 0 END),"
            " SUM(CASE WHEN e.Estado='E' THEN e.CantidadKU * e.CostoKU ELSE 0 END)"
            " FROM Entregas e JOIN PRODUCCIONORDENENC o ON o.IDORDENPRODUCCION = e.IdOrdenProduccion"
            " WHERE o.Estado IN ('C','E','I') GROUP BY e.IdPresentacion"):
        pass
    print(time.perf_counter() - t0)
