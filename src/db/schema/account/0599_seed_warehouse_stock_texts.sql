-- The warehouse stock window's texts and refusals: server messages 2242 (a
-- batch line of a batch and production date the goods has already) and
-- 2448 (the openings while warehouse stock is in use), the title of the
-- status (1021), the command captions (3382, 3468) and the batch
-- dialog's (1727, 1461). A number another area seeds already keeps its
-- text: each row goes in only when its number is free.
INSERT INTO B_Mesglb (Version, mesgno, messages, mesg_mc) SELECT 1, 2242, '这个批号和生产日期的期初已经录入，请修改原来的记录。', 'LANG_MSG_MESSAGE2242'
    WHERE NOT EXISTS (SELECT 1 FROM B_Mesglb WHERE Version = 1 AND mesgno = 2242);
INSERT INTO B_Mesglb (Version, mesgno, messages, mesg_mc) SELECT 1, 2448, '仓库库存已经启用，不能再修改仓库库存期初。', 'LANG_MSG_MESSAGE2448'
    WHERE NOT EXISTS (SELECT 1 FROM B_Mesglb WHERE Version = 1 AND mesgno = 2448);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1021, '仓库库存状况' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1021);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 3382, '批次详情' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 3382);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 3468, '取账面期初' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 3468);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1727, '商品批次情况表' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1727);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1461, '生产日期' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1461);
