-- The texts of the serial generator of the warehouse stock's serial lists:
-- its title, the prefix, start and end numbers, the count of digits, the
-- generate button and the list's heading. A number another area seeds
-- already keeps its text: each row goes in only when its number is free.

INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1312, '序列号' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1312);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 2787, '生成' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 2787);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 2788, '数字位数' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 2788);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 2789, '序列号生成器' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 2789);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 2790, '序列号前缀' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 2790);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 2791, '起始数字' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 2791);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 2792, '终止数字' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 2792);
