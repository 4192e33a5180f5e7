#!/usr/bin/env python3
# Writes the layer manager's 30 state pictures (42 x 18) and 8 legend pictures (16 x 18) as
# 24-bit BMP files; white is the mask colour. Usage: make_layer_pictures.py <folder>
import struct, os, sys
out = sys.argv[1]
os.makedirs(out, exist_ok=True)
W = (255,255,255)
def bmp(path, px, w, h):
    row = (w*3+3)//4*4
    data = b''
    for y in range(h-1,-1,-1):
        r = b''.join(struct.pack('BBB', *px[y][x][::-1]) for x in range(w))
        data += r + b'\0'*(row-len(r))
    hdr = struct.pack('<2sIHHI', b'BM', 54+len(data), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    open(path,'wb').write(hdr+info+data)
def canvas(w,h): return [[W]*w for _ in range(h)]
def box(px,x0,y0,x1,y1,fill,border=(64,64,64)):
    for y in range(y0,y1+1):
        for x in range(x0,x1+1):
            px[y][x] = border if (y in (y0,y1) or x in (x0,x1)) else fill
STATE = {0:(250,250,250), 1:(70,120,230), 2:(40,170,60)}
def state_cell(px,x,s,mixed=False):
    box(px,x+1,3,x+12,14,STATE[s])
    if mixed:
        for y in range(4,14):
            for xx in range(x+2,x+12):
                if xx-x-2 > y-4: px[y][xx] = STATE[2]
                else: px[y][xx] = STATE[0]
def used_cell(px,x,u):
    if u==1: box(px,x+3,5,x+10,12,(60,60,60),(30,30,30))
    if u==2:
        for i in range(8):
            for j in range(-1,2):
                px[12-i][x+3+i+j if 0<=x+3+i+j<42 else x] = (210,30,30)
        box(px,x+2,12,x+4,14,(210,30,30),(150,0,0))
def lock_cell(px,x,locked):
    if not locked: return
    box(px,x+3,8,x+11,14,(200,150,40),(110,80,10))
    for y in range(4,8):
        px[y][x+4]=(110,80,10); px[y][x+10]=(110,80,10)
    for xx in range(x+4,x+11): px[4][xx]=(110,80,10)
imgs = []
for i in range(30):
    px = canvas(42,18)
    if i <= 2: state_cell(px,6,i)
    elif 4 <= i <= 21:
        k = i-4; locked = k>=9; k%=9; s=k//3; u=k%3
        used_cell(px,0,u); state_cell(px,14,s); lock_cell(px,28,locked)
    elif i >= 22:
        k=(i-22)%4; locked = i>=26
        state_cell(px,0,min(k,2),mixed=(k==3)); lock_cell(px,18,locked)
    bmp(os.path.join(out,'%03d.bmp'%i), px, 42, 18)
for i in range(8):
    px = canvas(16,18)
    if i==0: state_cell(px,1,2)
    elif i==1: state_cell(px,1,1)
    elif i==2: used_cell(px,1,2)
    elif i==3: used_cell(px,1,1)
    elif i==4: lock_cell(px,1,True)
    elif i==5:
        box(px,4,8,12,14,(250,250,250),(110,80,10))
    elif i==6: box(px,4,5,11,12,(250,250,250),(120,120,120))
    elif i==7: state_cell(px,1,0)
    bmp(os.path.join(out,'S%03d.bmp'%i), px, 16, 18)
