REM (C)2026 Plotterbench. Rights reserved
REM Made with Plotterbench 1.0
SCREEN 12
LINE ( 40 , 40 )-( 120 , 90 ), 1 ,BF
LINE ( 20 , 300 )-( 500 , 320 ), 15 ,
LINE ( 20 , 340 )-( 500 , 340 ), 14 ,,&HF
LINE ( 150 , 40 )-( 260 , 120 ), 12 ,B
LINE ( 300 , 60 )-( 420 , 60 ), 10 
LINE ( 300 , 60 )-( 330 , 140 ), 10 
LINE ( 330 , 140 )-( 450 , 140 ), 10 
LINE ( 450 , 140 )-( 420 , 60 ), 10 
CIRCLE ( 200 , 220 ), 50 , 11 
PAINT ( 200 , 220 ), 5 , 11 
PSET ( 480 , 450 ), 13 
REM the house, with a door , and a roof
PAINT ( 100 , 410 ), 6 
LINE (-32768 , 0 )-( 32767 , 5 ), 0 
LINE (-32768 , 0 )-( 0 , 0 ), 0 
LINE ( 0 , 0 )-(-1 , 5 ), 0 
LINE (-1 , 5 )-( 32767 , 5 ), 0 
