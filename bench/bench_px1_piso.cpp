// PX1's summary floor, a process of its own: the rows the summary reads, read once by bare sqlite3, nothing kept
// but the answer. The deliveries of the orders in plant by the summary's own statement, in the order SQLite reads
// them (no GROUP BY: it would sort every delivery), summed per presentation here; the returns of those orders, each
// with its delivery, taken off; then the presentations in stock named and filtered as the window asks on Enter in
// its empty box ('%%'), in its order. The database is opened and its schema read before the timing; prints the
// pass's time in seconds.
//   bench_px1_piso DATABASE           the time alone
//   bench_px1_piso DATABASE --filas   the answer's rows too, one a line before the time, to compare by hand
#include <sqlite3.h>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

#define EN_PLANTA "('C','E','I')"

// Per presentation with a KU summed: KU, cost, and whether any cost was summed (a sum of none is Null).
struct Suma {
    double ku = 0, costo = 0;
    bool hayCosto = false;
};

struct Fila {
    std::optional<std::string> orden;
    sqlite3_int64 presentacion;
    std::string codigo, articulo, nombre, proveedor;
    std::optional<double> cantidad, ku, costo;
};

sqlite3_stmt* preparar(sqlite3* db, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "bench_px1_piso: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    return st;
}

// Rows of (presentation, quantity, cost per KU) summed into `sumas`, a null quantity skipped.
void sumar(sqlite3* db, const char* sql, std::unordered_map<sqlite3_int64, Suma>& sumas)
{
    sqlite3_stmt* st = preparar(db, sql);
    while (sqlite3_step(st) == SQLITE_ROW) {
        if (sqlite3_column_type(st, 1) == SQLITE_NULL)
            continue;
        Suma& s = sumas[sqlite3_column_int64(st, 0)];
        const double q = sqlite3_column_double(st, 1);
        s.ku += q;
        if (sqlite3_column_type(st, 2) != SQLITE_NULL) {
            s.costo += q * sqlite3_column_double(st, 2);
            s.hayCosto = true;
        }
    }
    sqlite3_finalize(st);
}

// Python's round(x, 4): the exact binary value rounded to 4 decimals, half to even.
double redondear(double x)
{
    char buf[64];
    const auto fin = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, 4).ptr;
    double r = 0;
    std::from_chars(buf, fin, r);
    return r;
}

std::string texto(sqlite3_stmt* st, int c)
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
    return t ? std::string(t, size_t(sqlite3_column_bytes(st, c))) : std::string();
}

std::vector<Fila> pasada(sqlite3* db)
{
    std::unordered_map<sqlite3_int64, Suma> entregado, devuelto;
    sumar(db,
          "SELECT e.IdPresentacion, e.CantidadKU, e.CostoKU"
          " FROM PRODUCCIONORDENENC o JOIN Entregas e ON e.IdOrdenProduccion=o.IDORDENPRODUCCION"
          " WHERE o.Estado IN " EN_PLANTA " AND e.Estado='E' AND e.IdPresentacion IS NOT NULL",
          entregado);
    sumar(db,
          "SELECT e.IdPresentacion, d.CantidadPK, e.CostoKU"
          " FROM PRODUCCIONORDENENC od JOIN Devoluciones d ON d.IdOrdenProduccion=od.IDORDENPRODUCCION"
          " JOIN Entregas e ON e.IdTabla=d.IdEntrega"
          " JOIN PRODUCCIONORDENENC o ON o.IDORDENPRODUCCION=e.IdOrdenProduccion"
          " WHERE od.Estado IN " EN_PLANTA " AND o.Estado IN " EN_PLANTA " AND e.IdPresentacion IS NOT NULL",
          devuelto);
    struct Existencia {
        double ku;
        std::optional<double> costo;
    };
    std::unordered_map<sqlite3_int64, Existencia> existencia;
    const auto anotar = [&](sqlite3_int64 p, const Suma& a, const Suma& b) {
        const double ku = a.ku - b.ku;
        if (ku > 0.00005)
            existencia[p] = {ku, a.hayCosto || b.hayCosto ? std::optional(a.costo - b.costo) : std::nullopt};
    };
    static const Suma ninguna;
    for (const auto& [p, a] : entregado) {
        const auto b = devuelto.find(p);
        anotar(p, a, b == devuelto.end() ? ninguna : b->second);
    }
    for (const auto& [p, b] : devuelto)
        if (!entregado.contains(p))
            anotar(p, ninguna, b);

    // The names, once per presentation in stock.
    std::string lista = "[";
    for (const auto& [p, e] : existencia) {
        if (lista.size() > 1)
            lista += ',';
        lista += std::to_string(p);
    }
    lista += ']';
    sqlite3_stmt* st =
        preparar(db, "SELECT p.IdPresentacion, p.IdArticulo, IFNULL(a.Descripcion,p.IdArticulo), p.Descripcion,"
                     " IFNULL(pr.Nombre,''), p.Factor, a.IdArticulo"
                     " FROM Presentaciones p"
                     " LEFT JOIN Articulos a ON a.IdArticulo=p.IdArticulo AND a.IdTipoArticulo=p.IdTipoArticulo"
                     " LEFT JOIN Proveedores pr ON pr.IdProveedor=p.IdProveedor"
                     " WHERE p.IdPresentacion IN (SELECT value FROM json_each(?))"
                     " AND (p.IdArticulo LIKE ? OR IFNULL(a.Descripcion,'') LIKE ? OR p.Descripcion LIKE ?)");
    sqlite3_bind_text(st, 1, lista.data(), int(lista.size()), SQLITE_STATIC);
    for (int i = 2; i <= 4; ++i)
        sqlite3_bind_text(st, i, "%%", 2, SQLITE_STATIC);
    std::vector<Fila> filas;
    while (sqlite3_step(st) == SQLITE_ROW) {
        Fila f;
        f.presentacion = sqlite3_column_int64(st, 0);
        f.codigo = texto(st, 1);
        f.articulo = texto(st, 2);
        f.nombre = texto(st, 3);
        f.proveedor = texto(st, 4);
        const double factor = sqlite3_column_double(st, 5);
        if (sqlite3_column_type(st, 6) != SQLITE_NULL)
            f.orden = texto(st, 6);
        const Existencia& e = existencia.at(f.presentacion);
        if (factor != 0)
            f.cantidad = redondear(e.ku / factor);
        f.ku = redondear(e.ku);
        if (e.costo)
            f.costo = redondear(*e.costo);
        filas.push_back(std::move(f));
    }
    sqlite3_finalize(st);
    // Rows without an article first, then by article code and presentation.
    std::sort(filas.begin(), filas.end(), [](const Fila& a, const Fila& b) {
        if (a.orden.has_value() != b.orden.has_value())
            return !a.orden.has_value();
        if (a.orden && *a.orden != *b.orden)
            return *a.orden < *b.orden;
        return a.presentacion < b.presentacion;
    });
    return filas;
}

void imprimir(const std::optional<double>& v, char fin)
{
    if (v)
        std::printf("%.17g%c", *v, fin);
    else
        std::printf("None%c", fin);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_px1_piso DATABASE [--filas]\n");
        return 2;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "bench_px1_piso: %s\n", sqlite3_errmsg(db));
        return 1;
    }
    // The schema read now, as the program's connection has it long before the Enter.
    sqlite3_exec(db, "SELECT 1 FROM sqlite_master LIMIT 1", nullptr, nullptr, nullptr);
    const auto t0 = std::chrono::steady_clock::now();
    const std::vector<Fila> filas = pasada(db);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (argc > 2 && std::strcmp(argv[2], "--filas") == 0)
        for (const Fila& f : filas) {
            std::printf("%s\t%lld\t%s\t%s\t%s\t%s\t", f.orden ? f.orden->c_str() : "None",
                        static_cast<long long>(f.presentacion), f.codigo.c_str(), f.articulo.c_str(),
                        f.nombre.c_str(), f.proveedor.c_str());
            imprimir(f.cantidad, '\t');
            imprimir(f.ku, '\t');
            imprimir(f.costo, '\n');
        }
    std::printf("%.9f\n", s);
    sqlite3_close(db);
    return 0;
}
