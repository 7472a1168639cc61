"""An echo server on a WebSocket library that is not ours.

It prints its loopback port, and then the close code of each connection that ends. It ends when its input does.
"""
import asyncio
import sys

import websockets

HANG_UP = b"hang up"


async def echo(socket):
    try:
        await socket.send("a text message, which is no part of the byte stream")
        await (await socket.ping())
        async for message in socket:
            # Two messages, cut in the middle of a frame; the second one in fragments.
            await socket.send(message[:1])
            await socket.send([message[1:3], message[3:]])
            if message.endswith(HANG_UP):
                await socket.close()
    except websockets.ConnectionClosed:
        pass
    await socket.wait_closed()
    print(socket.close_code, flush=True)


async def main():
    async with websockets.serve(echo, "127.0.0.1", 0, ping_interval=None, max_size=None) as server:
        print(server.sockets[0].getsockname()[1], flush=True)
        await asyncio.to_thread(sys.stdin.read)


asyncio.run(main())
