"""PX1's summary floor, a process of its own: the rows the summary reads, read once by bare SQLite, nothing kept but
the answer. The deliveries of the orders in plant by the summary's own statement, in the order SQLite reads them
(no GROUP BY: it would sort every delivery), summed per presentation here; the returns of those orders, each with its delivery, taken off;
then the presentations in stock named and filtered as the window asks on Enter in its empty box ('%%'), in its
order. Prints the pass's time in seconds. Usage: px1_pasada.py DATABASE"""
import json
import sqlite3
import sys
import time

EN_PLANTA = "('C','E','I')"


def sumar(sumas, filas):
    # Per presentation: KU, cost, and whether any KU or cost was summed (a sum of none is Null).
    for p, q, c in filas:
        if q is None:
            continue
        s = sumas.get(p)
        if s is None:
            s = sumas[p] = [0.0, 0.0, False]
        s[0] += q
        if c is not None:
            s[1] += q * c
            s[2] = True


with sqlite3.connect(sys.argv[1]) as db:
    t0 = time.perf_counter()
    entregado, devuelto = {}, {}
    sumar(entregado, db.execute(
        "SELECT e.IdPresentacion, e.CantidadKU, e.CostoKU"
        " FROM PRODUCCIONORDENENC o JOIN Entregas e ON e.IdOrdenProduccion=o.IDORDENPRODUCCION"
        f" WHERE o.Estado IN {EN_PLANTA} AND e.Estado='E' AND e.IdPresentacion IS NOT NULL"))
    sumar(devuelto, db.execute(
        "SELECT e.IdPresentacion, d.CantidadPK, e.CostoKU"
        " FROM PRODUCCIONORDENENC od JOIN Devoluciones d ON d.IdOrdenProduccion=od.IDORDENPRODUCCION"
        " JOIN Entregas e ON e.IdTabla=d.IdEntrega"
        " JOIN PRODUCCIONORDENENC o ON o.IDORDENPRODUCCION=e.IdOrdenProduccion"
        f" WHERE od.Estado IN {EN_PLANTA} AND o.Estado IN {EN_PLANTA} AND e.IdPresentacion IS NOT NULL"))
    existencia = {}
    for p in entregado.keys() | devuelto.keys():
        a, b = entregado.get(p, (0.0, 0.0, False)), devuelto.get(p, (0.0, 0.0, False))
        ku = a[0] - b[0]
        if ku > 0.00005:
            existencia[p] = (ku, a[1] - b[1] if a[2] or b[2] else None)
    # The names, once per presentation in stock.
    filtro = "%%"
    filas = []
    for p, codigo, articulo, presentacion, proveedor, factor, orden in db.execute(
            "SELECT p.IdPresentacion, p.IdArticulo, IFNULL(a.Descripcion,p.IdArticulo), p.Descripcion,"
            " IFNULL(pr.Nombre,''), p.Factor, a.IdArticulo"
            " FROM Presentaciones p"
            " LEFT JOIN Articulos a ON a.IdArticulo=p.IdArticulo AND a.IdTipoArticulo=p.IdTipoArticulo"
            " LEFT JOIN Proveedores pr ON pr.IdProveedor=p.IdProveedor"
            " WHERE p.IdPresentacion IN (SELECT value FROM json_each(?))"
            " AND (p.IdArticulo LIKE ? OR IFNULL(a.Descripcion,'') LIKE ? OR p.Descripcion LIKE ?)",
            (json.dumps(list(existencia)), filtro, filtro, filtro)):
        ku, costo = existencia[p]
        filas.append((orden, p, codigo, articulo, presentacion, proveedor,
                      round(ku / factor, 4) if factor else None, round(ku, 4),
                      None if costo is None else round(costo, 4)))
    filas.sort(key=lambda f: (f[0] is not None, f[0] or "", f[1]))
    print(time.perf_counter() - t0)
