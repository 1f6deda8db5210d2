// The printer: the bytes go unchanged, as one RAW job, to the default
// printer through the spooler. The job is started when the first block is
// full or the stream is closed, and ended at the close, so that the
// spooler prints nothing of a job that failed.
#include "host.h"
#include "windows_host.h"

#include <winspool.h>

namespace {

constexpr size_t PRINTER_BLOCK = 16 * 1024;
// Printer names are short; a longer default is refused by the spooler's own call.
constexpr DWORD PRINTER_NAME_UNITS = 1024;

bool send_to_printer(HANDLE, const unsigned char* bytes, size_t count);

unsigned char printer_block[PRINTER_BLOCK];
Outflow printer_out{printer_block, PRINTER_BLOCK, 0, 0, send_to_printer};
HANDLE job_printer = nullptr; // the printer's handle while a job is started, else nullptr
bool printer_failed = false;

bool start_job() {
    wchar_t name[PRINTER_NAME_UNITS];
    DWORD size = PRINTER_NAME_UNITS;
    if (!GetDefaultPrinterW(name, &size)) return false;
    HANDLE printer = nullptr;
    if (!OpenPrinterW(name, &printer, nullptr)) return false;
    wchar_t document[] = L"prgtools";
    wchar_t raw[] = L"RAW";
    DOC_INFO_1W job{document, nullptr, raw};
    if (StartDocPrinterW(printer, 1, reinterpret_cast<BYTE*>(&job)) == 0) {
        const DWORD error = GetLastError();
        ClosePrinter(printer);
        SetLastError(error);
        return false;
    }
    if (!StartPagePrinter(printer)) {
        const DWORD error = GetLastError();
        AbortPrinter(printer);
        ClosePrinter(printer);
        SetLastError(error);
        return false;
    }
    job_printer = printer;
    return true;
}

// The job is started by its first delivery, so the handle handed over,
// from before it, is not the one written to.
bool send_to_printer(HANDLE, const unsigned char* bytes, size_t count) {
    if (job_printer == nullptr && !start_job()) return false;
    return write_every_byte(job_printer, bytes, count, PRINTER_BLOCK,
                            [](HANDLE printer, const unsigned char* from, DWORD size, DWORD* written) {
                                return WritePrinter(printer, const_cast<unsigned char*>(from), size, written) != 0;
                            });
}

// Ends the job: handed to the spooler to print, or, after a failure, taken
// back whole.
bool end_job(bool handed) {
    if (job_printer == nullptr) return handed;
    const HANDLE printer = job_printer;
    if (handed && (!EndPagePrinter(printer) || !EndDocPrinter(printer))) handed = refused_with(GetLastError());
    if (!handed) AbortPrinter(printer);
    ClosePrinter(printer);
    job_printer = nullptr;
    return handed;
}

} // namespace

int host_printer_write(const unsigned char* bytes, int count) {
    if (printer_failed) return -1;
    if (put(printer_out, job_printer, bytes, count) < 0) {
        printer_failed = true;
        return -1;
    }
    return count;
}

int host_printer_close() {
    bool handed = !printer_failed && (deliver(printer_out, job_printer) || refused_with(printer_out.error));
    handed = end_job(handed);
    printer_out.held = 0;
    printer_out.error = 0;
    printer_failed = false;
    return handed ? 0 : -1;
}

bool deliver_printer() {
    if (printer_out.held == 0 && job_printer == nullptr && !printer_failed) return true;
    if (host_printer_close() == 0) return true;
    report_failure("cannot hand the print job to the spooler", host_failure_reason());
    return false;
}
