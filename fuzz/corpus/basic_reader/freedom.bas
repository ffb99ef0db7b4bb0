rem (C)2026 Plotterbench. Rights reserved
screen12
line(1,2)-(3,4),5
LINE (1,2)-(3,4),5,
  Line ( -5 , + 6 ) - ( 7 , 8 ) , 15 , bf
Circle(1,2),3,4
PAINT(1,2),3
PAINT(1,2),3,4
pset(9,9),1
REM  hi, there 
line (1,2)-(3,4),5,,&h0f
line (0,0)-(10,0),3
line (0,0)-(0,10),3
line (0,10)-(10,10),3
line (10,10)-(10,0),3
