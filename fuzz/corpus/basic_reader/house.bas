REM (C)2026 Plotterbench. Rights reserved
REM Made with Plotterbench 1.0
SCREEN 12
REM A house with a sun, drawn in Plotterbench
REM The grass and the sky
LINE ( 15 , 380 )-( 520 , 465 ), 2 ,BF
PAINT ( 200 , 100 ), 9 , 2 
REM The sun, with its rays
CIRCLE ( 440 , 85 ), 38 , 14 
PAINT ( 440 , 85 ), 14 , 14 
LINE ( 487 , 85 )-( 503 , 85 ), 14 ,
LINE ( 481 , 62 )-( 495 , 54 ), 14 ,
LINE ( 464 , 44 )-( 472 , 30 ), 14 ,
LINE ( 440 , 38 )-( 440 , 22 ), 14 ,
LINE ( 416 , 44 )-( 408 , 30 ), 14 ,
LINE ( 399 , 62 )-( 385 , 54 ), 14 ,
LINE ( 393 , 85 )-( 377 , 85 ), 14 ,
LINE ( 399 , 108 )-( 385 , 116 ), 14 ,
LINE ( 416 , 126 )-( 408 , 140 ), 14 ,
LINE ( 440 , 132 )-( 440 , 148 ), 14 ,
LINE ( 464 , 126 )-( 472 , 140 ), 14 ,
LINE ( 481 , 109 )-( 495 , 117 ), 14 ,
REM The house: the front with its gable, the side wall, the roof
LINE ( 110 , 250 )-( 240 , 380 ), 15 ,B
LINE ( 110 , 250 )-( 175 , 185 ), 15 ,
LINE ( 175 , 185 )-( 240 , 250 ), 15 ,
LINE ( 240 , 250 )-( 410 , 380 ), 15 ,B
LINE ( 240 , 250 )-( 410 , 250 ), 15 
LINE ( 240 , 250 )-( 175 , 185 ), 15 
LINE ( 175 , 185 )-( 345 , 185 ), 15 
LINE ( 345 , 185 )-( 410 , 250 ), 15 
PAINT ( 170 , 300 ), 12 , 15 
PAINT ( 175 , 230 ), 12 , 15 
PAINT ( 320 , 350 ), 4 , 15 
PAINT ( 300 , 220 ), 6 , 15 
REM The chimney and its smoke
LINE ( 330 , 170 )-( 348 , 205 ), 8 ,BF
LINE ( 330 , 170 )-( 348 , 205 ), 15 ,B
CIRCLE ( 345 , 152 ), 6 , 7 
CIRCLE ( 356 , 136 ), 8 , 7 
CIRCLE ( 371 , 116 ), 11 , 7 
REM A door with its knob, a round window, two windows with bars
LINE ( 150 , 310 )-( 195 , 380 ), 6 ,BF
LINE ( 150 , 310 )-( 195 , 380 ), 15 ,B
PSET ( 187 , 347 ), 14 
CIRCLE ( 175 , 225 ), 11 , 15 
PAINT ( 175 , 225 ), 11 , 15 
LINE ( 265 , 280 )-( 320 , 335 ), 15 ,B
PAINT ( 287 , 300 ), 11 , 15 
LINE ( 292 , 280 )-( 292 , 335 ), 15 ,
LINE ( 265 , 307 )-( 320 , 307 ), 15 ,
LINE ( 335 , 280 )-( 390 , 335 ), 15 ,B
PAINT ( 357 , 300 ), 11 , 15 
LINE ( 362 , 280 )-( 362 , 335 ), 15 ,
LINE ( 335 , 307 )-( 390 , 307 ), 15 ,
REM A tree beside the house
LINE ( 458 , 300 )-( 472 , 380 ), 6 ,BF
CIRCLE ( 465 , 272 ), 36 , 10 
PAINT ( 465 , 272 ), 10 , 10 
REM The garden path
LINE ( 150 , 380 )-( 120 , 465 ), 7 ,,&HF
LINE ( 195 , 380 )-( 225 , 465 ), 7 ,,&HF
REM Two birds
LINE ( 60 , 120 )-( 68 , 127 ), 0 ,
LINE ( 68 , 127 )-( 76 , 120 ), 0 ,
LINE ( 95 , 90 )-( 101 , 95 ), 0 ,
LINE ( 101 , 95 )-( 107 , 90 ), 0 ,
