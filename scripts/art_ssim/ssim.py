# The structural similarity of two binary greymaps (P5) of one size: the mean over 8 x 8
# windows, 4 pixels apart, with the usual constants. Usage: ssim.py A.pgm B.pgm
import sys
def pgm(path):
    d=open(path,'rb').read()
    # P5 header
    parts=[];i=0
    while len(parts)<4:
        while d[i:i+1].isspace(): i+=1
        if d[i:i+1]==b'#':
            while d[i:i+1]!=b'\n': i+=1
            continue
        j=i
        while not d[j:j+1].isspace(): j+=1
        parts.append(d[i:j]); i=j
    i+=1
    w,h=int(parts[1]),int(parts[2])
    return w,h,d[i:i+w*h]
def ssim(a,b,w,h,win=8,step=4):
    C1=(0.01*255)**2;C2=(0.03*255)**2;tot=0;n=0
    for y in range(0,h-win+1,step):
        for x in range(0,w-win+1,step):
            sa=sb=saa=sbb=sab=0
            for yy in range(y,y+win):
                r=yy*w
                for xx in range(x,x+win):
                    p=a[r+xx];q=b[r+xx]
                    sa+=p;sb+=q;saa+=p*p;sbb+=q*q;sab+=p*q
            N=win*win;ma=sa/N;mb=sb/N
            va=saa/N-ma*ma;vb=sbb/N-mb*mb;cab=sab/N-ma*mb
            tot+=((2*ma*mb+C1)*(2*cab+C2))/((ma*ma+mb*mb+C1)*(va+vb+C2));n+=1
    return tot/n
w,h,a=pgm(sys.argv[1]);w2,h2,b=pgm(sys.argv[2]);assert (w,h)==(w2,h2)
print("%.3f"%ssim(a,b,w,h))
