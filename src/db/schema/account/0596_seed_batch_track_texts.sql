-- The texts of the batch tracking: the batch number's caption, the check box asking for
-- the whole batch number, the one hiding the reversed bills and the title
-- of the warehouse stock's tracking.
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1410, '批号' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1410);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 2863, '批号完全匹配' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 2863);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 2870, '仓库批号跟踪' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 2870);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 3291, '不显示红冲单据' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 3291);
