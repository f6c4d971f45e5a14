/* The least a console could do with the controller's real-time frames: read
 * them from the serial link (a pseudo-terminal here) and send each one, as it
 * is, in one UDP datagram to a local port. The real-time benchmark measures
 * the console's latency against this.
 *
 * Usage: pty-forwarder <serial device> <UDP port on 127.0.0.1> */

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

enum { FrameSize = 36 }; /* BA 20 00, 31 record bytes, 00 DC */

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: %s <serial device> <udp port>\n", argv[0]);
        return 2;
    }
    int fd = open(argv[1], O_RDWR | O_NOCTTY);
    if (fd < 0) {
        perror(argv[1]);
        return 1;
    }
    struct termios tio;
    tcgetattr(fd, &tio);
    cfmakeraw(&tio);
    tcsetattr(fd, TCSANOW, &tio);
    int sock = socket(AF_INET, SOCK_DGRAM, 0);
    struct sockaddr_in to;
    memset(&to, 0, sizeof to);
    to.sin_family = AF_INET;
    to.sin_port = htons((unsigned short)atoi(argv[2]));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    printf("ready\n");
    fflush(stdout);

    unsigned char buffer[4096];
    size_t held = 0;
    for (;;) {
        ssize_t got = read(fd, buffer + held, sizeof buffer - held);
        if (got <= 0)
            return 0;
        held += (size_t)got;
        size_t at = 0;
        while (held - at >= FrameSize) {
            if (buffer[at] != 0xBA) { /* resynchronise on the frame head */
                ++at;
                continue;
            }
            sendto(sock, buffer + at, FrameSize, 0, (struct sockaddr *)&to, sizeof to);
            at += FrameSize;
        }
        memmove(buffer, buffer + at, held - at);
        held -= at;
    }
}
