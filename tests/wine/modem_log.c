/* Loaded into Wine's process (LD_PRELOAD): the modem ioctls Wine's serial layer makes on one
 * device (SAA1057_MODEM_DEVICE, a pty, which refuses them itself) are answered as a UART would
 * and logged to SAA1057_MODEM_LOG in the form of QEMU's trace of an FTDI adapter's control
 * requests, "usb_serial_handle_control control 0x4001, value 0x101" (modem control: DTR bit 0,
 * RTS bit 1, each with its mask bit 8 or 9) and "control 0x4004, value 0x4000" (the break),
 * which the bus decoder reads. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

enum { kModemControl = 0x4001, kSetData = 0x4004, kBreakBit = 0x4000 };

static int modem; /* TIOCM_* bits as set */

static int isLogged(int fd) {
    const char* device = getenv("SAA1057_MODEM_DEVICE");
    char link[64], path[256];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, path, sizeof path - 1);
    if (device == NULL || length < 0) {
        return 0;
    }
    path[length] = '\0';
    return strcmp(path, device) == 0;
}

static void logRequest(unsigned request, unsigned value) {
    FILE* log = fopen(getenv("SAA1057_MODEM_LOG"), "a");
    if (log != NULL) {
        fprintf(log, "usb_serial_handle_control control 0x%x, value 0x%x\n", request, value);
        fclose(log);
    }
}

/* The modem lines in `mask` set to the levels of `bits`, logged as one request. */
static void setModem(int mask, int bits) {
    modem = (modem & ~mask) | (bits & mask);
    const unsigned value = ((mask & TIOCM_DTR) ? 0x100u : 0) | ((mask & TIOCM_RTS) ? 0x200u : 0) |
                           ((modem & TIOCM_DTR) ? 1u : 0) | ((modem & TIOCM_RTS) ? 2u : 0);
    logRequest(kModemControl, value);
}

int ioctl(int fd, unsigned long request, ...) {
    va_list arguments;
    va_start(arguments, request);
    void* argument = va_arg(arguments, void*);
    va_end(arguments);
    static int (*real)(int, unsigned long, ...);
    if (real == NULL) {
        real = (int (*)(int, unsigned long, ...))dlsym(RTLD_NEXT, "ioctl");
    }
    if (isLogged(fd)) {
        const int lines = TIOCM_DTR | TIOCM_RTS;
        switch (request) {
            case TIOCMBIS: setModem(*(int*)argument & lines, lines); return 0;
            case TIOCMBIC: setModem(*(int*)argument & lines, 0); return 0;
            case TIOCMSET: setModem(lines, *(int*)argument); return 0;
            case TIOCMGET: *(int*)argument = modem; return 0;
            case TIOCSBRK: logRequest(kSetData, kBreakBit); return 0;
            case TIOCCBRK: logRequest(kSetData, 0); return 0;
            default: break;
        }
    }
    return real(fd, request, argument);
}
