#!/usr/bin/python3
"""Peer of bench_xlsx: openpyxl in read-only mode loading a workbook and reading every value.

Prints the fastest of several runs in milliseconds; the interpreter's start is not timed."""
import sys
import time

import openpyxl


def leer(ruta):
    wb = openpyxl.load_workbook(ruta, read_only=True)
    n = 0
    for fila in wb.worksheets[0].iter_rows(values_only=True):
        for v in fila:
            if v is not None:
                n += 1
    wb.close()
    return n


def main():
    ruta = sys.argv[1]
    repeticiones = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    tiempos = []
    for _ in range(repeticiones):
        t0 = time.perf_counter()
        leer(ruta)
        tiempos.append((time.perf_counter() - t0) * 1000)
    print(f"{min(tiempos):.1f}")


if __name__ == "__main__":
    main()
