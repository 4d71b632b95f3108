"""Reads a Google Benchmark JSON file of repeated single runs: the minimum and the lower quartile of each
benchmark (keyed by its name before the first "/" and its label), in milliseconds, and its counters."""
import json

_ESCALA = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


class Medida:
    def __init__(self):
        self.tiempos, self.contadores = [], {}

    @property
    def minimo(self):
        return min(self.tiempos)

    @property
    def cuartil(self):
        t = sorted(self.tiempos)
        return t[(len(t) - 1) // 4]


def leer(ruta):
    out = {}
    for b in json.load(open(ruta))["benchmarks"]:
        if b.get("run_type") != "iteration" or b.get("error_occurred"):
            continue
        m = out.setdefault((b["run_name"].split("/")[0], b.get("label", "")), Medida())
        m.tiempos.append(b["real_time"] * _ESCALA[b["time_unit"]])
        for k, v in b.items():
            if k not in ("name", "run_name", "run_type", "label", "time_unit", "real_time", "cpu_time") \
                    and isinstance(v, (int, float)):
                m.contadores[k] = v
    return out


def fila(nombre, razon, meta, detalle="", menor=True, unidad="x"):
    ok = razon <= meta if menor else razon >= meta
    signo = "<=" if menor else ">="
    print(f"{nombre:34s} {razon:6.2f}{unidad}  goal {signo}{meta}{unidad}  {detalle}  {'met' if ok else 'NOT met'}")
