#!/usr/bin/env bash
# saa1057-web --tls: HTTPS with a certificate made here, the token's address printed with
# https, plain HTTP refused on that port; files that cannot be used: one message, status 1,
# nothing listened on.
#   tls_test.sh SAA1057_WEB
set -euo pipefail
program=$1
work=$(mktemp -d)
server=
trap '[[ -n $server ]] && kill "$server" 2> /dev/null; rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=localhost \
    -keyout "$work/key.pem" -out "$work/cert.pem" 2> /dev/null
"$program" --simulate --listen 127.0.0.1:0 --tls "$work/cert.pem" "$work/key.pem" > "$work/out" 2> "$work/err" &
server=$!
for _ in $(seq 100); do grep -q 'open ' "$work/err" && break; sleep 0.05; done
url=$(sed -n 's/^saa1057-web: open //p' "$work/err")
[[ $url == https://127.0.0.1:*/?token=* ]] || fail "the address printed: $(cat "$work/err")"
base=${url%%/?token=*}
headers=$(curl -sk -D - -o /dev/null "$url")
grep -q '^HTTP/1.1 303' <<< "$headers" || fail "the token's address over HTTPS: $headers"
grep -q '^Set-Cookie: saa1057_token=[0-9a-f]*; Path=/; HttpOnly; SameSite=Strict; Secure' <<< "$headers" ||
    fail "the cookie over HTTPS is not Secure: $headers"
if curl -s -o /dev/null --max-time 3 "http://${base#https://}/"; then
    fail "plain HTTP answered on the HTTPS port"
fi
kill "$server"
wait "$server" || fail "the server ended with status $? on SIGTERM"
server=
[[ $(cat "$work/out") == "A 0010101000110000 ratio=10800 mhz=108" ]] || fail "the frames: $(cat "$work/out")"

status=0
"$program" --simulate --listen 127.0.0.1:0 --tls "$work/missing.pem" "$work/key.pem" 2> "$work/err" || status=$?
[[ $status -eq 1 ]] || fail "a missing certificate: status $status"
expected="saa1057-web: --tls: the certificate $work/missing.pem or its key $work/key.pem cannot be used. Check that both are readable PEM files and belong together."
[[ $(cat "$work/err") == "$expected" ]] || fail "a missing certificate: $(cat "$work/err")"
echo "HTTPS with the certificate, a Secure cookie, plain HTTP refused, unusable files told"
