// An echo server on a KCP engine that is not ours, behind our handshake.
//
// Usage: kcp_peer HELLO HELLO_ACK. It prints two loopback ports, a line each: its own, and that of a relay for one
// client which loses, repeats and reorders a fifth of the datagrams each. It ends when its input does.
package main

import (
	"encoding/binary"
	"fmt"
	"io"
	"math/rand"
	"net"
	"os"
	"sync"
	"time"

	kcp "github.com/xtaci/kcp-go"
)

const mishapChance = 0.2

func listen() *net.UDPConn {
	socket, err := net.ListenUDP("udp4", &net.UDPAddr{IP: net.IPv4(127, 0, 0, 1)})
	if err != nil {
		panic(err)
	}
	fmt.Println(socket.LocalAddr().(*net.UDPAddr).Port)
	return socket
}

func forEachDatagram(socket *net.UDPConn, handle func([]byte, net.Addr)) {
	buffer := make([]byte, 2048)
	for {
		if size, sender, err := socket.ReadFrom(buffer); err == nil {
			handle(append([]byte(nil), buffer[:size]...), sender)
		}
	}
}

func echo(engine *kcp.KCP) {
	for size := engine.PeekSize(); size > 0; size = engine.PeekSize() {
		message := make([]byte, size)
		engine.Recv(message)
		engine.Send(message)
	}
}

func serve(socket *net.UDPConn, hello, helloAck string) {
	var lock sync.Mutex
	engines := map[string]*kcp.KCP{}
	conversation := uint32(0xC0FFEE00)

	go forEachDatagram(socket, func(datagram []byte, client net.Addr) {
		lock.Lock()
		defer lock.Unlock()
		if string(datagram) == hello {
			conversation++
			engine := kcp.NewKCP(conversation, func(out []byte, size int) { socket.WriteTo(out[:size], client) })
			engine.NoDelay(1, 10, 2, 1)
			engine.WndSize(128, 128)
			engines[client.String()] = engine
			socket.WriteTo(binary.LittleEndian.AppendUint32([]byte(helloAck+"\x001.0\x00"), conversation), client)
		} else if engine := engines[client.String()]; engine != nil {
			engine.Input(datagram, true, false)
			echo(engine)
		}
	})
	for range time.Tick(5 * time.Millisecond) {
		lock.Lock()
		for _, engine := range engines {
			engine.Update()
		}
		lock.Unlock()
	}
}

func relay(socket *net.UDPConn, server net.Addr) {
	random := rand.New(rand.NewSource(1))
	var client net.Addr
	relayed := 0
	forEachDatagram(socket, func(datagram []byte, sender net.Addr) {
		receiver := client
		if sender.String() != server.String() {
			client, receiver = sender, server
		}
		pass := func() { socket.WriteTo(datagram, receiver) }
		if relayed++; relayed <= 2 { // The handshake is never repeated, so it is spared.
			pass()
			return
		}
		if random.Float64() < mishapChance {
			return
		}
		if random.Float64() < mishapChance {
			pass()
		}
		if random.Float64() < mishapChance {
			time.AfterFunc(time.Duration(1+random.Intn(40))*time.Millisecond, pass)
		} else {
			pass()
		}
	})
}

func main() {
	server := listen()
	go serve(server, os.Args[1], os.Args[2])
	go relay(listen(), server.LocalAddr())
	io.Copy(io.Discard, os.Stdin)
}
